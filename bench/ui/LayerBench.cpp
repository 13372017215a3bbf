// UILayerManager::SetLayer on a window whose tree holds 1,000, 2,000 and 4,000 objects, moved
// between the Normal nodes of two UI cameras at every call, against the same reparenting and
// rectangle resets done directly on the engine objects with the nodes already at hand
// (setlayer_vs_direct; target: at most 1.5). Both sides alternate in batches of one run, the
// one going first changing every round. The sweep over the three sizes in one run shows how
// the cost grows with the tree (target: the cost at 4,000 objects at most 4x the cost at 1,000,
// so no worse than linear).
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIWindowBase.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Quillborne::Framework::UI::UICameraData;
using Quillborne::Framework::UI::UILayerManager;
using Quillborne::Framework::UI::UIType;
using Quillborne::Framework::UI::UIWindowBase;
using Clock = std::chrono::steady_clock;

// A UI root with two cameras, each with its five layer nodes, and one window of `objects`
// objects (a root, panels of 9 rows, each row a rectangle) on the Normal layer.
class LayerStage {
public:
    explicit LayerStage(int objects)
    {
        static int made = 0;
        m_folder = fs::temp_directory_path() /
                   ("quill-layer-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        Engine::WorldOptions options;
        options.dataRoot = m_folder;
        m_world = std::make_unique<Engine::World>(options);
        Engine::SceneObject* root = m_world->CreateObject("UIManager");
        m_layers = root->AddComponent<UILayerManager>();
        for (const char* key : {"A", "B"}) {
            UICameraData data;
            data.m_key = key;
            Engine::SceneObject* cameraRoot = Child(root, key);
            data.m_root = Engine::ObjectHandle<Engine::SceneObject>(cameraRoot);
            data.m_GameUILayerParent = Node(cameraRoot, "GameUI");
            data.m_FixedLayerParent = Node(cameraRoot, "Fixed");
            data.m_NormalLayerParent = Node(cameraRoot, "Normal");
            data.m_TopbarLayerParent = Node(cameraRoot, "TopBar");
            data.m_PopUpLayerParent = Node(cameraRoot, "PopUp");
            m_nodes[m_layers->UICameraList.size()] = &data.m_NormalLayerParent->sceneObject();
            m_layers->UICameraList.push_back(std::move(data));
        }
        Engine::SceneObject* windowObject = Child(m_nodes[0], "Window");
        m_rect = windowObject->AddComponent<Engine::RectTransform>();
        m_window = windowObject->AddComponent<UIWindowBase>();
        m_window->m_UIType = UIType::Normal;
        m_window->m_PosZ = -10;
        Engine::SceneObject* panel = nullptr;
        for (int made = 1; made < objects; ++made) {
            if ((made - 1) % 10 == 0) {
                panel = Child(windowObject, "Panel");
            } else {
                Child(panel, "Row")->AddComponent<Engine::RectTransform>();
            }
        }
    }
    ~LayerStage()
    {
        m_world.reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    void Ours(int call) { m_layers->SetLayer(m_window, call % 2 == 0 ? "B" : "A"); }

    void Direct(int call)
    {
        Engine::SceneObject& object = m_window->sceneObject();
        object.SetParent(m_nodes[call % 2 == 0 ? 1 : 0]);
        object.transform().SetLocalScale({1, 1, 1});
        m_rect->SetSizeDelta({0, 0});
        m_rect->SetAnchorMin({0, 0});
        m_rect->SetAnchorMax({1, 1});
        m_rect->SetSizeDelta({0, 0});
        object.transform().SetLocalPosition({0, 0, m_window->m_PosZ});
        m_rect->SetAnchoredPosition3D({0, 0, m_window->m_PosZ});
        object.SetAsLastSibling();
    }

private:
    Engine::SceneObject* Child(Engine::SceneObject* parent, const char* name)
    {
        Engine::SceneObject* made = m_world->CreateObject(name);
        made->SetParent(parent);
        return made;
    }
    Engine::ObjectHandle<Engine::Transform> Node(Engine::SceneObject* parent, const char* name)
    {
        return Engine::ObjectHandle<Engine::Transform>(&Child(parent, name)->transform());
    }

    fs::path m_folder;
    std::unique_ptr<Engine::World> m_world;
    UILayerManager* m_layers = nullptr;
    UIWindowBase* m_window = nullptr;
    Engine::RectTransform* m_rect = nullptr;
    std::array<Engine::SceneObject*, 2> m_nodes{};
};

constexpr int kBatch = 256;

template <class F>
Clock::duration TimeBatch(F&& call)
{
    const auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i) call(i);
    return Clock::now() - start;
}

double Microseconds(Clock::duration total, double calls)
{
    return std::chrono::duration<double, std::micro>(total).count() / calls;
}

void BM_SetLayerVsDirect(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    LayerStage stage(objects);
    Clock::duration ours{}, direct{};
    std::size_t round = 0;
    for (auto _ : state) {
        if (round++ % 2 == 0) {
            ours += TimeBatch([&](int i) { stage.Ours(i); });
            direct += TimeBatch([&](int i) { stage.Direct(i); });
        } else {
            direct += TimeBatch([&](int i) { stage.Direct(i); });
            ours += TimeBatch([&](int i) { stage.Ours(i); });
        }
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    const double oursUs = Microseconds(ours, calls), directUs = Microseconds(direct, calls);
    state.counters["setlayer_us"] = oursUs;
    state.counters["direct_us"] = directUs;
    state.counters["setlayer_vs_direct"] = oursUs / directUs;
    std::printf("SetLayer, window tree of %d objects: ours %.4f us, direct %.4f us, ratio %.2f (target <= 1.5, %s)\n",
                objects, oursUs, directUs, oursUs / directUs, oursUs / directUs <= 1.5 ? "met" : "NOT MET");
}
BENCHMARK(BM_SetLayerVsDirect)->Arg(1000)->Arg(2000)->Arg(4000);

// The three tree sizes in turn within one run.
void BM_SetLayerGrowth(benchmark::State& state)
{
    constexpr std::array<int, 3> sizes{1000, 2000, 4000};
    std::array<std::unique_ptr<LayerStage>, 3> stages;
    for (std::size_t s = 0; s < sizes.size(); ++s) stages[s] = std::make_unique<LayerStage>(sizes[s]);
    std::array<Clock::duration, 3> spent{};
    std::size_t round = 0;
    for (auto _ : state) {
        for (std::size_t turn = 0; turn < sizes.size(); ++turn) {
            const std::size_t s = (round + turn) % sizes.size();
            spent[s] += TimeBatch([&](int i) { stages[s]->Ours(i); });
        }
        ++round;
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    std::array<double, 3> us{};
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        us[s] = Microseconds(spent[s], calls);
        state.counters["us_at_" + std::to_string(sizes[s])] = us[s];
    }
    const double growth = us[2] / us[0];
    state.counters["growth_4000_vs_1000"] = growth;
    std::printf("SetLayer growth: %.4f us at 1,000 objects, %.4f us at 2,000, %.4f us at 4,000; 4,000 vs 1,000 %.2f "
                "(target <= 4, linear or better: %s)\n",
                us[0], us[1], us[2], growth, growth <= 4 ? "met" : "NOT MET");
}
BENCHMARK(BM_SetLayerGrowth);

}  // namespace
