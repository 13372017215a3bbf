// The arguments of an event telling that a scene load has progressed; offered to game code, which raises it.
#pragma once

#include "kernel/event/EventArgs.h"

#include <any>
#include <string>
#include <utility>

namespace Quillborne::Framework::Scene {

class LoadSceneUpdateEventArgs : public QuillborneFrameworkEventArgs {
public:
    LoadSceneUpdateEventArgs() = default;
    LoadSceneUpdateEventArgs(std::string sceneAssetName, float progress, std::any userData)
        : SceneAssetName(std::move(sceneAssetName)), Progress(progress), UserData(std::move(userData))
    {
    }

    void Clear() override
    {
        SceneAssetName.clear();
        Progress = 0;
        UserData.reset();
    }

    std::string SceneAssetName;
    float Progress = 0.0f;
    std::any UserData;
};

}  // namespace Quillborne::Framework::Scene
