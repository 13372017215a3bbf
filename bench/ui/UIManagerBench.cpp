// The window manager's hot paths, each beside a baseline doing the same work without it, the
// two sides alternating in batches of one run (the side going first changing every round):
// - open and close of a pooled window whose template is loaded (the hidden window reopened
//   and closed with its default animations), against instantiating the same template and
//   destroying the copy at once without the manager (target: ours under 20 us a cycle);
// - the manager's frame handler with 50 open windows and no Escape, reached through the
//   frame updater's event it is subscribed to, against the same key test and early return
//   done directly (target: ours under 100 ns);
// - Escape answered with 50 windows stacked on PopUp, TopBar and Normal (the PopUp and TopBar
//   tops answer no, the Normal top yes), against the same key test and walk over plain
//   vectors of the same windows (target: ours under 5 us).
#include "bench/support/Alternation.h"
#include "bench/support/UIManagerStage.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/RectTransform.h"
#include "services/ServiceModules.h"
#include "services/pool/IScenePoolManager.h"
#include "services/timers/ITimerManager.h"
#include "ui/windows/UIAnimManager.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UIStackManager.h"
#include "ui/windows/UIWindowBase.h"
#include "ui/windows/WindowComponents.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Quillborne::Framework;
using UI::UIManager;
using UI::UIType;
using UI::UIWindowBase;
using Clock = std::chrono::steady_clock;

// A window that answers Escape as told and stays open.
class AnsweringWindow final : public UIWindowBase {
public:
    bool answer = false;
    long asked = 0;
    bool OnEscapeActive() override
    {
        ++asked;
        return answer;
    }
};

// The shared stage with windows built in code and opened through the manager.
class ManagerStage : public QuillBench::UIManagerStage {
public:
    // A window built in code, hidden, then opened through the manager.
    AnsweringWindow* OpenWindow(const std::string& name, UIType type)
    {
        Engine::SceneObject* object = Child(UIManager::UIManagerGo(), name.c_str());
        auto* window = object->AddComponent<AnsweringWindow>();
        window->m_UIType = type;
        window->InitWindow(UIManager::GetUIID(name));
        UIManager::AddHideUI(window);
        if (UIManager::OpenUIWindow(name) != window) return nullptr;
        return window;
    }
};

// A window template of the size of a small dialog: the window root and twelve laid-out children.
std::shared_ptr<Engine::SceneObjectTemplate> DialogTemplate()
{
    std::string children;
    for (int i = 0; i < 12; ++i) {
        if (i > 0) children += ", ";
        children += R"({"name": "Item)" + std::to_string(i) + R"(", "components": [{"type": "Engine.RectTransform"}]})";
    }
    std::string error;
    return Engine::SceneObjectTemplate::FromJson(
        "Dialog",
        R"({"name": "Dialog", "components": [{"type": "Engine.RectTransform"},
            {"type": "Quillborne.Framework.UI.UIWindowBase", "m_UIType": 2}], "children": [)" +
            children + "]}",
        error);
}

// Runs both sides in batches of `batch` calls, alternating which goes first, with `between`
// after each round.
template <class Ours, class Base, class Between>
void Alternate(benchmark::State& state, int batch, Clock::duration& ours, Clock::duration& base, Ours&& oursCall,
               Base&& baseCall, Between&& between)
{
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(
        state, [&] { return QuillBench::TimeBatch(batch, oursCall); }, [&] { return QuillBench::TimeBatch(batch, baseCall); },
        between);
    ours += totals.ours;
    base += totals.baseline;
}

template <class Unit>
double Per(Clock::duration total, double calls)
{
    return std::chrono::duration<double, Unit>(total).count() / calls;
}

void Report(benchmark::State& state, const char* what, const char* unit, double oursValue, double baseValue, double target)
{
    state.counters["ours"] = oursValue;
    state.counters["baseline"] = baseValue;
    state.counters["ours_vs_baseline"] = oursValue / baseValue;
    state.counters["target"] = target;
    state.counters["met"] = oursValue < target ? 1 : 0;
    std::printf("%s: ours %.4f %s, baseline %.4f %s, ratio %.2f (target ours < %.0f %s, %s)\n", what, oursValue, unit,
                baseValue, unit, oursValue / baseValue, target, unit, oursValue < target ? "met" : "NOT MET");
}

void BM_OpenCloseVsInstantiateDestroy(benchmark::State& state)
{
    ManagerStage stage;
    auto made = DialogTemplate();
    if (!made) {
        state.SkipWithError("the dialog template did not read");
        return;
    }
    UIManager::RegisterUITemplate(made);
    if (UIManager::OpenUIWindow("Dialog") == nullptr) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    UIManager::CloseUIWindow(std::string("Dialog"));
    Engine::World& world = stage.world();
    constexpr int kBatch = 64;
    Clock::duration ours{}, base{};
    Alternate(
        state, kBatch, ours, base,
        [] {
            UIWindowBase* window = UIManager::OpenUIWindow("Dialog");
            UIManager::CloseUIWindow(window, true);
        },
        [&] { world.DestroyImmediate(made->Instantiate()); },
        // Finished routines and cancelled timers are cleared by the frame, outside the timing.
        [&] { stage.Frame(); });
    const double cycles = static_cast<double>(state.iterations()) * kBatch;
    Report(state, "Open and close of a pooled window (13 objects) vs instantiate and destroy", "us",
           Per<std::micro>(ours, cycles), Per<std::micro>(base, cycles), 20);
}
BENCHMARK(BM_OpenCloseVsInstantiateDestroy)->Iterations(400);

void BM_FrameUpdateWithoutEscape(benchmark::State& state)
{
    ManagerStage stage;
    for (int i = 0; i < 50; ++i)
        if (stage.OpenWindow("Window" + std::to_string(i), UIType::Normal) == nullptr) {
            state.SkipWithError("a window did not open");
            return;
        }
    for (int i = 0; i < 4; ++i) stage.Frame();  // the Escape pause ends
    auto& updater = FrameUpdater::Instance();
    if (updater.OnFrameUpdate.Count() != 1 || !UIManager::IsEscapeWork()) {
        state.SkipWithError("the manager is not the one subscriber, or Escape is off");
        return;
    }
    UpdateEventArgs args{0.125f, 0.125f};
    const std::any sender(&updater);
    bool escapeWork = true;
    constexpr int kBatch = 4096;
    Clock::duration ours{}, base{};
    Alternate(
        state, kBatch, ours, base, [&] { updater.OnFrameUpdate.Invoke(sender, args); },
        [&] {
            bool down = Engine::Input::GetKeyDown(Engine::KeyCode::Escape);
            benchmark::DoNotOptimize(down);
            benchmark::DoNotOptimize(escapeWork);
            if (!down || !escapeWork) return;
            state.SkipWithError("Escape was down");
        },
        [] {});
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    Report(state, "Frame update, 50 open windows, no Escape vs the key test directly", "ns", Per<std::nano>(ours, calls),
           Per<std::nano>(base, calls), 100);
}
BENCHMARK(BM_FrameUpdateWithoutEscape)->Iterations(2000);

void BM_EscapeWalkVsPlainVectors(benchmark::State& state)
{
    ManagerStage stage;
    std::array<std::vector<UIWindowBase*>, 4> plain;  // Fixed, Normal, TopBar, PopUp
    AnsweringWindow* answering = nullptr;
    struct Layer {
        UIType type;
        int count;
        bool topAnswers;
    };
    for (const Layer layer : {Layer{UIType::Normal, 30, true}, Layer{UIType::TopBar, 10, false},
                              Layer{UIType::PopUp, 10, false}}) {
        for (int i = 0; i < layer.count; ++i) {
            AnsweringWindow* window =
                stage.OpenWindow("Layer" + std::to_string(static_cast<int>(layer.type)) + "_" + std::to_string(i), layer.type);
            if (window == nullptr) {
                state.SkipWithError("a window did not open");
                return;
            }
            window->answer = layer.topAnswers;
            if (layer.topAnswers) answering = window;
            plain[static_cast<int>(layer.type) - 1].push_back(window);
        }
    }
    for (int i = 0; i < 4; ++i) stage.Frame();  // the Escape pause ends
    auto& updater = FrameUpdater::Instance();
    if (!UIManager::IsEscapeWork()) {
        state.SkipWithError("Escape is off");
        return;
    }
    // Down until the end of the next frame, and no frame is stepped while the sides run.
    Engine::Input::PressKey(Engine::KeyCode::Escape);
    UpdateEventArgs args{0.125f, 0.125f};
    const std::any sender(&updater);
    bool escapeWork = true;
    int answered = 0;
    constexpr int kBatch = 1024;
    Clock::duration ours{}, base{};
    Alternate(
        state, kBatch, ours, base, [&] { updater.OnFrameUpdate.Invoke(sender, args); },
        [&] {
            if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) return;
            benchmark::DoNotOptimize(escapeWork);
            if (!escapeWork) return;
            for (int stack : {3, 2, 1, 0}) {
                if (plain[stack].empty()) continue;
                UIWindowBase* top = plain[stack].back();
                if (top->windowStatus == UIWindowBase::WindowStatus::CloseAnim) continue;
                if (top->OnEscapeActive()) {
                    ++answered;
                    return;
                }
            }
        },
        [] {});
    benchmark::DoNotOptimize(answered);
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    // Both sides reached the Normal top every time.
    if (answering == nullptr || answering->asked != 2 * static_cast<long>(calls))
        state.SkipWithError("the walk did not reach the answering window every time");
    Report(state, "Escape answered, 50 stacked windows vs the walk over plain vectors", "us",
           Per<std::micro>(ours, calls), Per<std::micro>(base, calls), 5);
}
BENCHMARK(BM_EscapeWalkVsPlainVectors)->Iterations(2000);

}  // namespace
