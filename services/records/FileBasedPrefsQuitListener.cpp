// The save file's quit listener.
#include "services/records/FileBasedPrefsQuitListener.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "services/records/FileBasedPrefs.h"

namespace Quillborne::Framework {

void FileBasedPrefsQuitListener::Awake()
{
    if (FileBasedPrefsQuitListener* registered = Instance(); registered != nullptr && registered != this) {
        sceneObject().GetWorld().Destroy(&sceneObject());
        return;
    }
    s_instance = Engine::ObjectHandle<FileBasedPrefsQuitListener>(this);
    sceneObject().GetWorld().DontDestroyOnLoad(&sceneObject());
}

// Only the registered listener saves: a second one waiting for its end of frame stays silent.
void FileBasedPrefsQuitListener::Save()
{
    if (Instance() == this) FileBasedPrefs::ManualySave();
}

void FileBasedPrefsQuitListener::OnApplicationQuit() { Save(); }
void FileBasedPrefsQuitListener::OnApplicationPause(bool) { Save(); }
void FileBasedPrefsQuitListener::OnApplicationFocus(bool) { Save(); }

void FileBasedPrefsQuitListener::OnDestroy()
{
    if (Instance() == this) s_instance = {};
}

}  // namespace Quillborne::Framework
