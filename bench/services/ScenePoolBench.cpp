// Spawning and giving back a pooled template instance through the scene-pool module against
// instantiating a fresh copy of the same template and destroying it at once (target: the pool
// at least 5x faster, reported as fresh_vs_pool).
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "services/pool/ScenePoolManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Quillborne::Framework::ObjectPool::ScenePoolManager;

// A window-sized tree: a root, a frame with a title and six buttons, each with a label.
constexpr const char* kTemplate = R"({"name": "ItemWindow", "layer": 5, "children": [
    {"name": "Frame", "children": [
        {"name": "Title"},
        {"name": "Button0", "children": [{"name": "Label"}]},
        {"name": "Button1", "children": [{"name": "Label"}]},
        {"name": "Button2", "children": [{"name": "Label"}]},
        {"name": "Button3", "children": [{"name": "Label"}]},
        {"name": "Button4", "children": [{"name": "Label"}]},
        {"name": "Button5", "children": [{"name": "Label"}]}]},
    {"name": "Shadow", "active": false}]})";

// One World for the whole run, kept even when another benchmark makes its own: objects here
// always name their world, so nothing depends on which one is current.
class Stage {
public:
    Stage()
    {
        m_root = fs::temp_directory_path() / ("quill-pool-bench-" + std::to_string(::getpid()));
        Engine::WorldOptions options;
        options.dataRoot = m_root;
        m_world = std::make_unique<Engine::World>(options);
        std::string error;
        m_template = Engine::SceneObjectTemplate::FromJson("ItemWindow", kTemplate, error);
        if (!m_template) std::abort();
        m_holder = m_world->CreateObject("Fresh");
    }
    ~Stage()
    {
        m_world.reset();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    Engine::World& world() { return *m_world; }
    const std::shared_ptr<Engine::SceneObjectTemplate>& templateAsset() const { return m_template; }
    Engine::SceneObject* holder() const { return m_holder; }

private:
    fs::path m_root;
    std::unique_ptr<Engine::World> m_world;
    std::shared_ptr<Engine::SceneObjectTemplate> m_template;
    Engine::SceneObject* m_holder = nullptr;
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

// The module with a default group and a pool of the template, as the application sets it up.
class PooledScene {
public:
    PooledScene()
    {
        Stage& stage = TheStage();
        m_root = stage.world().CreateObject("DefaultGroup");
        m_pools.Init(m_root->transform());
        m_pools.CreatePool(stage.templateAsset());
    }
    // Shutdown destroys every group with its owner object, "DefaultGroup" included.
    ~PooledScene() { m_pools.Shutdown(); }

    void SpawnAndDeSpawn()
    {
        Engine::Transform* out = m_pools.Spawn("ItemWindow");
        benchmark::DoNotOptimize(out);
        m_pools.DeSpawn(*out);
    }

private:
    ScenePoolManager m_pools;
    Engine::SceneObject* m_root = nullptr;
};

void InstantiateAndDestroy()
{
    Stage& stage = TheStage();
    Engine::SceneObject* made = stage.templateAsset()->Instantiate(stage.holder());
    benchmark::DoNotOptimize(made);
    stage.world().DestroyImmediate(made);
}

void BM_ScenePoolSpawnDeSpawn(benchmark::State& state)
{
    PooledScene scene;
    for (auto _ : state) scene.SpawnAndDeSpawn();
}
BENCHMARK(BM_ScenePoolSpawnDeSpawn);

void BM_ScenePoolBaselineInstantiateDestroy(benchmark::State& state)
{
    for (auto _ : state) InstantiateAndDestroy();
}
BENCHMARK(BM_ScenePoolBaselineInstantiateDestroy);

// Both timed in alternating batches of the same run, so the ratio does not depend on which ran
// on a quieter moment.
void BM_ScenePoolVsFreshCopy(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 64;
    PooledScene scene;
    Clock::duration pooled{};
    Clock::duration fresh{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) scene.SpawnAndDeSpawn();
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) InstantiateAndDestroy();
        const auto end = Clock::now();
        pooled += middle - start;
        fresh += end - middle;
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["pool_ns"] = std::chrono::duration<double, std::nano>(pooled).count() / calls;
    state.counters["fresh_ns"] = std::chrono::duration<double, std::nano>(fresh).count() / calls;
    state.counters["fresh_vs_pool"] = static_cast<double>(fresh.count()) / static_cast<double>(pooled.count());
}
BENCHMARK(BM_ScenePoolVsFreshCopy);

}  // namespace
