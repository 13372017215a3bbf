// The scene component that writes the save file's cache when the application quits, pauses
// or resumes, and gains or loses focus. Placed in a scene; one instance lives on.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"

namespace Quillborne::Framework {

class FileBasedPrefsQuitListener : public Engine::Component {
public:
    // The registered listener; null when none lives.
    static FileBasedPrefsQuitListener* Instance() { return s_instance.Get(); }

protected:
    // The first listener registers itself and keeps its object across scene loads; a later
    // one destroys its own object.
    void Awake() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void Save();

    static inline Engine::ObjectHandle<FileBasedPrefsQuitListener> s_instance;
};

}  // namespace Quillborne::Framework
