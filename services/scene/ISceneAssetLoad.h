// One scene load of the asset system, as the scene module sees it: its progress (bundles
// first, then the scene), the engine's load once it has started, and the activation switch,
// which the load keeps and hands to the engine's load when that starts.
#pragma once

#include "platform/engine/assets/SceneLoader.h"

#include <functional>
#include <memory>
#include <string>

namespace Quillborne::Framework::Scene {

class ISceneAssetLoad {
public:
    virtual ~ISceneAssetLoad() = default;

    virtual float progress() const = 0;
    virtual bool isDone() const = 0;
    // Empty unless the load failed.
    virtual std::string error() const = 0;
    // Null while the scene's bundles are still opening.
    virtual std::shared_ptr<Engine::SceneLoadOperation> asyncOperation() const = 0;
    // Holds (false) or lets through (true) the activation, now or when the engine's load starts.
    virtual void SetAllowSceneActivation(bool allow) = 0;
    // Runs once when the load ends, with whether it succeeded; for a load already done, in a
    // later frame.
    virtual void AddCompleted(std::function<void(bool success)> completed) = 0;
};

}  // namespace Quillborne::Framework::Scene
