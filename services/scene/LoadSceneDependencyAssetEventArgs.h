// The arguments of an event telling that a scene load has loaded one of its dependency assets; offered to game code, which raises it.
#pragma once

#include "kernel/event/EventArgs.h"

#include <any>
#include <string>
#include <utility>

namespace Quillborne::Framework::Scene {

class LoadSceneDependencyAssetEventArgs : public QuillborneFrameworkEventArgs {
public:
    LoadSceneDependencyAssetEventArgs() = default;
    LoadSceneDependencyAssetEventArgs(std::string sceneAssetName, std::string dependencyAssetName, int loadedCount, int totalCount, std::any userData)
        : SceneAssetName(std::move(sceneAssetName)), DependencyAssetName(std::move(dependencyAssetName)), LoadedCount(loadedCount), TotalCount(totalCount), UserData(std::move(userData))
    {
    }

    void Clear() override
    {
        SceneAssetName.clear();
        DependencyAssetName.clear();
        LoadedCount = 0;
        TotalCount = 0;
        UserData.reset();
    }

    std::string SceneAssetName;
    std::string DependencyAssetName;
    int LoadedCount = 0;
    int TotalCount = 0;
    std::any UserData;
};

}  // namespace Quillborne::Framework::Scene
