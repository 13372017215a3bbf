// The arguments of an event telling that a scene load has succeeded; offered to game code, which raises it.
#pragma once

#include "kernel/event/EventArgs.h"

#include <any>
#include <string>
#include <utility>

namespace Quillborne::Framework::Scene {

class LoadSceneSuccessEventArgs : public QuillborneFrameworkEventArgs {
public:
    LoadSceneSuccessEventArgs() = default;
    LoadSceneSuccessEventArgs(std::string sceneAssetName, float duration, std::any userData)
        : SceneAssetName(std::move(sceneAssetName)), Duration(duration), UserData(std::move(userData))
    {
    }

    void Clear() override
    {
        SceneAssetName.clear();
        Duration = 0;
        UserData.reset();
    }

    std::string SceneAssetName;
    float Duration = 0.0f;
    std::any UserData;
};

}  // namespace Quillborne::Framework::Scene
