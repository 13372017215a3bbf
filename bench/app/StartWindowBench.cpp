// The two start windows' per-frame bar animation (the move towards the target at a speed that
// grows with the shown value, the bar written, the threshold test), each beside the same
// arithmetic on plain floats writing a plain slider value, both sides alternating in batches
// of one run. Each batch is 24 frames of one opening from 0 towards a target below the
// threshold, so every frame moves the bar and no gate signal is given; the reopening runs
// between batches, untimed. Target: ours under 200 ns a frame.
#include "app/window/CheckVersionWindow.h"
#include "app/window/CompanyLogoWindow.h"
#include "bench/support/Alternation.h"
#include "bench/support/BenchWindow.h"
#include "bench/support/BenchWorld.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/reflect/TypeName.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Quillborne::App::CheckVersionWindow;
using Quillborne::App::CompanyLogoWindow;
using QuillBench::MakeWindow;
using enum QuillBench::ChildKind;
using Quillborne::Framework::UI::UIWindowBase;

constexpr double kTargetNs = 200.0;
constexpr int kFramesPerBatch = 24;

// The bar of one window as plain values: the same step as the window's, on no engine object.
struct PlainBar {
    float target = 0;
    float shown = 0;
    float multiplier = 0;
    float threshold = 0;
    bool ok = false;
    float slider = 0;

    void Step(float deltaTime)
    {
        if (target >= shown && deltaTime > 0) {
            shown = Engine::Mathf::MoveTowards(shown, target, (shown + multiplier) * deltaTime);
            slider = shown;
        }
        if (shown > threshold && !ok) ok = true;
    }
};

void Report(benchmark::State& state, const char* what, double frames, QuillBench::SideTotals totals)
{
    const double oursNs = std::chrono::duration<double, std::nano>(totals.ours).count() / frames;
    const double baselineNs = std::chrono::duration<double, std::nano>(totals.baseline).count() / frames;
    state.counters["ours_ns"] = oursNs;
    state.counters["baseline_ns"] = baselineNs;
    state.counters["met"] = oursNs < kTargetNs ? 1 : 0;
    std::printf("%s: ours %.2f ns/frame, plain floats %.2f ns/frame, ratio %.2f (target < %.0f ns, %s)\n", what,
                oursNs, baselineNs, baselineNs > 0 ? oursNs / baselineNs : 0.0, kTargetNs,
                oursNs < kTargetNs ? "met" : "NOT MET");
    std::fflush(stdout);
}

// Runs `frames` frames of the window and of its plain twin in alternating batches.
template <class W, class Reopen>
void RunBar(benchmark::State& state, const char* what, W* window, PlainBar plain, Reopen reopen)
{
    const PlainBar fresh = plain;
    const auto ours = [&] {
        return QuillBench::TimeBatch(kFramesPerBatch, [&] { window->StepProgress(Engine::Time::deltaTime()); });
    };
    const auto baseline = [&] {
        return QuillBench::TimeBatch(kFramesPerBatch, [&] {
            plain.Step(Engine::Time::deltaTime());
            benchmark::DoNotOptimize(plain.slider);
        });
    };
    bool same = true;
    const auto between = [&] {
        // Both sides took the same steps from the same start.
        same = same && window->SeeCurrentProcesValue() == plain.shown && !window->ProgressBarOk() && !plain.ok;
        reopen();
        plain = fresh;
    };
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(state, ours, baseline, between);
    if (!same) state.SkipWithError("the window and the plain values moved differently");
    Report(state, what, static_cast<double>(state.iterations()) * kFramesPerBatch, totals);
}

void BM_StartWindowLogoBarFrame(benchmark::State& state)
{
    QuillBench::BenchWorld world("start-window-logo");
    world->Step(1.0f / 30);  // the frame delta the steps read
    auto* window = MakeWindow<CompanyLogoWindow>(
        *world, {{"Img_bg", Image}, {"Img_bg2", Image}, {"Img_bg3", Image}, {"Slider_percentage", Slider}, {"Txt_logo", Text}});
    const float target = 0.55f;
    window->SetProgressValue(target);
    PlainBar plain{target, 0, CompanyLogoWindow::ProgressAnimationMultiplier, CompanyLogoWindow::ProgressThreshold};
    RunBar(state, "CompanyLogoWindow bar frame", window, plain, [&] {
        static_cast<UIWindowBase*>(window)->OnOpen();
        window->SetProgressValue(target);
    });
}
BENCHMARK(BM_StartWindowLogoBarFrame)->Iterations(40000);

void BM_StartWindowVersionBarFrame(benchmark::State& state)
{
    QuillBench::BenchWorld world("start-window-version");
    world->Step(1.0f / 30);
    auto* window = MakeWindow<CheckVersionWindow>(*world, {{"Img_bg", Image},
                                                           {"Slider_percentage", Slider},
                                                           {"Txt_bottomLeft", Text},
                                                           {"Txt_bottomRight", Text},
                                                           {"Txt_tips", Text}});
    const float target = 0.9f;
    window->SetLoadSceneProgressValue(target);
    PlainBar plain{target, 0, CheckVersionWindow::ProgressAnimationMultiplier, CheckVersionWindow::ProgressThreshold};
    RunBar(state, "CheckVersionWindow bar frame", window, plain, [&] {
        static_cast<UIWindowBase*>(window)->OnOpen();
        window->SetLoadSceneProgressValue(target);
    });
}
BENCHMARK(BM_StartWindowVersionBarFrame)->Iterations(40000);

}  // namespace
