// Shared by the spawn-pool tests: an engine with an empty group table, a small template tree,
// a strategy that records its calls and a component that records what it saw when it woke.
#pragma once

#include "tests/support/EngineFixture.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/pool/PoolGroupTable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PoolTesting {

struct HookCall {
    std::string hook;
    std::string object;
    std::string parent;
    bool active = false;  // in the hierarchy, when the hook ran

    bool operator==(const HookCall&) const = default;
};

class RecordingStrategy final : public Engine::SpawnStrategy {
public:
    void ProcessRootContainer(Engine::Transform& container) override { Record("ProcessRootContainer", container); }
    void OnSpawn(Engine::Transform& result) override { Record("OnSpawn", result); }
    void OnRecycle(Engine::Transform& result) override { Record("OnRecycle", result); }

    std::vector<HookCall> calls;
    // Runs after each call is recorded: a place for hooks that misbehave.
    std::function<void(const std::string& hook, Engine::Transform&)> then;

private:
    void Record(const char* hook, Engine::Transform& at)
    {
        Engine::SceneObject& object = at.sceneObject();
        calls.push_back({hook, object.name(), object.Parent() ? object.Parent()->name() : "", object.activeInHierarchy()});
        if (then) then(hook, at);
    }
};

// Notes the name and parent its object had when it woke.
class WakeProbe final : public Engine::Component {
public:
    static inline std::vector<std::string> woke;

protected:
    void Awake() override
    {
        woke.push_back(sceneObject().name() + " under " +
                       (sceneObject().Parent() ? sceneObject().Parent()->name() : std::string("nothing")));
    }
};

class PoolTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::ComponentRegistry::Register<WakeProbe>("Testing.WakeProbe");
        WakeProbe::woke.clear();
    }

    void TearDown() override
    {
        Engine::TemplatePool::SetDefaultStrategy(nullptr);
        EngineTest::TearDown();
    }

    Engine::PoolGroupTable& table() { return Engine::PoolGroupTable::Instance(); }

    // "Crate": a root on layer 3 at (1, 2, 3) with an inactive child that has a child of its own.
    static std::shared_ptr<Engine::SceneObjectTemplate> Template(const std::string& name = "Crate",
                                                                 const std::string& components = "[]")
    {
        std::string error;
        auto made = Engine::SceneObjectTemplate::FromJson(
            name,
            R"({"name": "CrateRoot", "layer": 3, "position": [1, 2, 3], "components": )" + components +
                R"(, "children": [{"name": "Lid", "active": false, "children": [{"name": "Hinge"}]}, {"name": "Body"}]})",
            error);
        EXPECT_TRUE(made) << error;
        return made;
    }

    int ObjectCount() { return static_cast<int>(world().AllObjects().size()); }

    bool LoggedError(const std::string& part) const
    {
        for (const auto& line : Logged())
            if (line.type == Engine::LogType::Error && line.text.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace PoolTesting
