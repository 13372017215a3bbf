// The start-up component: settings into the asset manager, then the first scene.
#include "assets/startup/Initializer.h"

#include "assets/manager/Assets.h"
#include "assets/startup/R.h"
#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace Quillborne::Framework::Assets {

void Initializer::EditorInit() { Assets::Current().development = development; }

void Initializer::Start()
{
    if (dontDestroyOnLoad) sceneObject().GetWorld().DontDestroyOnLoad(&sceneObject());
    Assets& manager = Assets::Current();
    manager.updateAll = updateAll;
    manager.downloadURL = downloadURL;
    manager.verifyBy = verifyBy;
    manager.searchPaths = searchPaths;
    manager.patches4Init = patches4Init;
    // The scene name is taken now: the completion comes in a later frame, when this component
    // may already be gone with its scene.
    const std::string first = R::GetScene(splash ? "Splash" : launchScene);
    Assets::Initialize([first](const std::string& error) {
        if (!error.empty()) {
            Log::Error(error);
            return;
        }
        Assets::LoadSceneAsync(first, false);
    });
}

}  // namespace Quillborne::Framework::Assets
