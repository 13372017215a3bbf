// The arguments of an event telling that a scene load has failed; offered to game code, which raises it.
#pragma once

#include "kernel/event/EventArgs.h"

#include <any>
#include <string>
#include <utility>

namespace Quillborne::Framework::Scene {

class LoadSceneFailureEventArgs : public QuillborneFrameworkEventArgs {
public:
    LoadSceneFailureEventArgs() = default;
    LoadSceneFailureEventArgs(std::string sceneAssetName, std::string errorMessage, std::any userData)
        : SceneAssetName(std::move(sceneAssetName)), ErrorMessage(std::move(errorMessage)), UserData(std::move(userData))
    {
    }

    void Clear() override
    {
        SceneAssetName.clear();
        ErrorMessage.clear();
        UserData.reset();
    }

    std::string SceneAssetName;
    std::string ErrorMessage;
    std::any UserData;
};

}  // namespace Quillborne::Framework::Scene
