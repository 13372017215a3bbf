// A world under its own temporary folder with the framework modules the window manager uses
// (pools, timers), a UI root of one camera with its five layer nodes, and the manager
// initialised; the folder goes with the stage.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "platform/engine/World.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace QuillBench {

class UIManagerStage {
public:
    explicit UIManagerStage(std::string_view name = "uimanager");
    ~UIManagerStage();
    UIManagerStage(const UIManagerStage&) = delete;
    UIManagerStage& operator=(const UIManagerStage&) = delete;

    Engine::World& world() { return *m_world; }
    // A frame of `dt` with the framework stepped in it (timers, the manager's handler).
    void Frame(float dt = 0.125f);
    Engine::SceneObject* Child(Engine::SceneObject* parent, const char* name);

private:
    Engine::ObjectHandle<Engine::Transform> Node(Engine::SceneObject* parent, const char* name);

    std::filesystem::path m_folder;
    std::unique_ptr<Engine::World> m_world;
};

}  // namespace QuillBench
