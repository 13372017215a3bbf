// The arguments of an event telling that a scene unload has succeeded; offered to game code, which raises it.
#pragma once

#include "kernel/event/EventArgs.h"

#include <any>
#include <string>
#include <utility>

namespace Quillborne::Framework::Scene {

class UnloadSceneSuccessEventArgs : public QuillborneFrameworkEventArgs {
public:
    UnloadSceneSuccessEventArgs() = default;
    UnloadSceneSuccessEventArgs(std::string sceneAssetName, std::any userData)
        : SceneAssetName(std::move(sceneAssetName)), UserData(std::move(userData))
    {
    }

    void Clear() override
    {
        SceneAssetName.clear();
        UserData.reset();
    }

    std::string SceneAssetName;
    std::any UserData;
};

}  // namespace Quillborne::Framework::Scene
