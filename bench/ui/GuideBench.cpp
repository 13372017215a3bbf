// The guide's check of one UI click while a step is active: the step's post-condition (a
// registered method) and the click filter (the window name before "@" of the widget key, then
// the child against the last part of each highlighted name and each item path's object name,
// whole). The clicks are on each of the 200 children of a window in turn. The baseline does
// the same exact compares directly on the same events: the window part of the key against the
// name, the child against precomputed target names, with no post-condition call. Both sides
// check the same clicks, alternating which goes first, in one run; they must agree on which
// clicks pass. Target: ours under 2 us per click (met is 1 when it is).
#include "bench/support/BenchWorld.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "ui/guide/GuideSystemBase.h"
#include "ui/guide/GuideTableConfig.h"
#include "ui/input/InputUIOnClickEvent.h"
#include "ui/widgets/UIBase.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace Quillborne::Framework;
using namespace Quillborne::Framework::UI;

constexpr double kTargetNs = 2000;
constexpr int kChildren = 200;

using QuillBench::BenchWorld;

// A guide whose step is made current directly: the check is what is measured, not a start.
class BenchGuide final : public GuideSystemBase {
public:
    BenchGuide() { RegisterGuideMethod("IsShopReady", &BenchGuide::IsShopReady); }
    void Activate(Row row)
    {
        m_currentGuideData = std::move(row);
        m_currentGuideKey = m_currentGuideData->Id();
        IsStart(true);
    }
    bool IsShopReady() { return ready; }
    bool ready = true;

    // The click handler's check, without the advance.
    bool Check(const IInputEventBase& click) { return IsStart() && GuidePostConditionOK() && GuideClickFilter(click); }
};

std::shared_ptr<const TableConfig::GuideTableConfig> StepRow()
{
    auto row = std::make_shared<TableConfig::GuideTableConfig>();
    row->Id(3);
    row->GuideWindowName = "ShopWindow";
    row->ClickHighlightObjectToNext = true;
    row->PostConditionFuncName = "IsShopReady";
    row->GuideObjectName_Raw = "Panel.Btn_Buy_121;Btn_Close";
    row->GuideItemName_Raw = "Cell[3].Btn_Item_76";
    row->Reset();
    return row;
}

void BM_GuideClickCheckVsDirectCompare(benchmark::State& state)
{
    BenchWorld world("guide");
    Engine::SceneObject* root = world->CreateObject("ShopWindow");
    auto* window = root->AddComponent<UIBase>();
    std::vector<Engine::SceneObject*> children;
    for (int i = 0; i < kChildren; ++i) {
        Engine::SceneObject* child = world->CreateObject((i % 2 ? "Btn_Buy_" : "Btn_Item_") + std::to_string(i));
        child->SetParent(root);
        children.push_back(child);
    }
    window->SetObjectList(children);
    window->Init(std::nullopt, 0);
    std::vector<InputUIOnClickEvent> clicks;
    for (Engine::SceneObject* child : children) clicks.emplace_back(window->UIEventKey(), child->name(), std::nullopt);
    // A click on a same-named child of a window whose name starts the same.
    clicks.emplace_back("ShopWindowItem@0", "Btn_Buy_121", std::nullopt);

    BenchGuide guide;
    guide.Activate(StepRow());
    const std::string windowName = "ShopWindow";
    const std::vector<std::string> targets = {"Btn_Buy_121", "Btn_Close", "Btn_Item_76"};

    long oursPassed = 0, baselinePassed = 0;
    auto ourRound = [&] {
        for (const InputUIOnClickEvent& click : clicks) oursPassed += guide.Check(click);
        benchmark::ClobberMemory();
    };
    auto baselineRound = [&] {
        for (const InputUIOnClickEvent& click : clicks) {
            const std::string_view key = click.m_name;
            if (key.substr(0, key.find('@')) != windowName) continue;
            for (const std::string& target : targets)
                if (click.m_compName == target) {
                    ++baselinePassed;
                    break;
                }
        }
        benchmark::ClobberMemory();
    };

    ourRound();
    baselineRound();
    Clock::duration ours{}, baseline{};
    bool oursFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool runOurs = (turn == 0) == oursFirst;
            const auto t0 = Clock::now();
            if (runOurs)
                ourRound();
            else
                baselineRound();
            (runOurs ? ours : baseline) += Clock::now() - t0;
        }
        oursFirst = !oursFirst;
    }
    if (oursPassed != baselinePassed || oursPassed != 2 * (static_cast<long>(state.iterations()) + 1))
        state.SkipWithError("the two sides passed different clicks");
    const double checks = static_cast<double>(state.iterations()) * static_cast<double>(clicks.size());
    const double oursNs = std::chrono::duration<double, std::nano>(ours).count() / checks;
    const double baselineNs = std::chrono::duration<double, std::nano>(baseline).count() / checks;
    state.counters["ours_ns"] = oursNs;
    state.counters["baseline_ns"] = baselineNs;
    state.counters["ratio"] = oursNs / baselineNs;
    state.counters["met"] = oursNs < kTargetNs ? 1 : 0;
    std::printf("Guide click check on a window of %d children, %.0f clicks a side: ours %.1f ns/click, direct compare %.1f "
                "ns/click, ratio %.2f (target < 2000 ns, %s)\n",
                kChildren, checks, oursNs, baselineNs, oursNs / baselineNs, oursNs < kTargetNs ? "met" : "NOT MET");
}
BENCHMARK(BM_GuideClickCheckVsDirectCompare)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
