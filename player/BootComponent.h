// The boot object of the headless player: configures the log, starts the asset system on the
// sample content, owns the engine callbacks and passes every frame to the module registry and
// the frame updater.
#pragma once

#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace Quillborne::Framework::Assets {
class Assets;
}

namespace Quillborne::Player {

class BootComponent : public Engine::Component {
public:
    BootComponent();
    ~BootComponent() override;

    // The update fan-out, fetched once when the boot object wakes.
    static Framework::FrameUpdater* Updater;
    // Where the player reports what it does (stdout by default).
    static std::function<void(const std::string&)> Report;
    // The asset system has started on the sample content (its manifest is in force).
    static bool AssetsStarted() { return s_assetsStarted; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // The one place the player starts the asset system, and the one place it ends it.
    void StartAssets();
    void EndAssets();

    static inline bool s_assetsStarted = false;
    Framework::FrameUpdater::Event<Framework::BoolEventArgs>::Handler m_onPause;
    int m_frames = 0;
    // The asset system of this run: made when the boot object wakes, gone with it.
    std::unique_ptr<Framework::Assets::Assets> m_assets;
};

}  // namespace Quillborne::Player
