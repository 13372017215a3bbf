// The scene-loading window's fixed step with its bar (the climb toward the scene's progress,
// the snap, the percentage text written, the 100% test) beside the same arithmetic and text
// formatting written inline on the same slider and text objects, both sides alternating in
// batches of one run. Each batch is 40 steps of 0.02 s from an empty bar toward a ready scene
// (progress 1), so every step moves the bar and rewrites the text and none reaches 100%; the
// bar is emptied before each batch, untimed. The scene's progress is passed in on both sides
// (its read is one component forward, measured by the forward benchmarks).
// Target: ours under 100 ns a step.
#include "app/window/SceneLoadingWindow.h"
#include "bench/support/Alternation.h"
#include "bench/support/BenchWindow.h"
#include "bench/support/BenchWorld.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using Quillborne::App::SceneLoadingWindow;
using Quillborne::Framework::UI::UIWindowBase;

constexpr double kTargetNs = 100.0;
constexpr int kStepsPerBatch = 40;
constexpr float kDeltaTime = 0.02f;
constexpr float kReady = 1.0f;

SceneLoadingWindow* MakeWindow(Engine::World& world)
{
    using enum QuillBench::ChildKind;
    return QuillBench::MakeWindow<SceneLoadingWindow>(world, {{"Img_bg", Image},
                                                               {"Slider_percentage", Slider},
                                                               {"Txt_bottomLeft", Text},
                                                               {"Txt_bottomRight", Text},
                                                               {"Txt_tips", Text}});
}

// The step written inline: the same rule, the same objects, the same text.
struct InlineStep {
    Engine::Slider* slider;
    Engine::Text* text;
    float speed;
    bool finished = false;

    void Step(float real, float deltaTime)
    {
        const float shown = slider->value();
        if (real > shown) {
            float next = shown + (real - shown) * std::clamp((deltaTime / speed) / (real - shown), 0.0f, 1.0f);
            if (std::fabs(real - next) < 0.01f) next = real;
            slider->SetValue(next);
        }
        const int percent = static_cast<int>(slider->value() * 100.0f);
        text->SetText(std::to_string(percent) + "%");
        if (percent >= 100) finished = true;
    }
};

void BM_SceneLoadingFixedStep(benchmark::State& state)
{
    QuillBench::BenchWorld world("scene-loading-step");
    SceneLoadingWindow* window = MakeWindow(*world);
    Engine::Slider* slider = window->m_Slider_percentage.Get();
    Engine::Text* text = window->m_Txt_bottomRight.Get();
    InlineStep plain{slider, text, window->m_sceneSliderLerpSpeed};

    float oursEnd = 0;
    float plainEnd = 0;
    std::string oursText;
    std::string plainText;
    const auto ours = [&] {
        slider->SetValue(0);
        const auto time = QuillBench::TimeBatch(kStepsPerBatch, [&] { window->StepProgress(kReady, kDeltaTime); });
        oursEnd = slider->value();
        oursText = text->text();
        return time;
    };
    const auto baseline = [&] {
        slider->SetValue(0);
        const auto time = QuillBench::TimeBatch(kStepsPerBatch, [&] { plain.Step(kReady, kDeltaTime); });
        plainEnd = slider->value();
        plainText = text->text();
        return time;
    };
    bool same = true;
    const auto between = [&] {
        same = same && oursEnd == plainEnd && oursText == plainText && !window->LoadingFinishedThisOpen() &&
               !plain.finished;
    };
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(state, ours, baseline, between);
    if (!same) state.SkipWithError("the window and the inline step moved differently");

    const double steps = static_cast<double>(state.iterations()) * kStepsPerBatch;
    const double oursNs = std::chrono::duration<double, std::nano>(totals.ours).count() / steps;
    const double baselineNs = std::chrono::duration<double, std::nano>(totals.baseline).count() / steps;
    state.counters["ours_ns"] = oursNs;
    state.counters["baseline_ns"] = baselineNs;
    state.counters["met"] = oursNs < kTargetNs ? 1 : 0;
    std::printf("SceneLoadingWindow fixed step: ours %.2f ns/step, inline %.2f ns/step, ratio %.2f (target < %.0f ns, %s)\n",
                oursNs, baselineNs, baselineNs > 0 ? oursNs / baselineNs : 0.0, kTargetNs,
                oursNs < kTargetNs ? "met" : "NOT MET");
    std::fflush(stdout);
}
BENCHMARK(BM_SceneLoadingFixedStep)->Iterations(40000);

}  // namespace
