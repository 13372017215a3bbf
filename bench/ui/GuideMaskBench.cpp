// A spotlight controller's frame step while its hole shrinks (the circle's and the
// rectangle's: critically damped smoothing, the approximate-equality test and the material
// writes), against the same smoothing arithmetic on plain floats written to plain floats
// (target: ours under 200 ns a step). Each batch starts from a hole over the whole canvas, so
// every timed step is a shrinking one; both sides alternate in batches of one run, the one
// going first changing every round.
#include "bench/support/Alternation.h"
#include "bench/support/BenchWorld.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "services/ServiceModules.h"
#include "ui/guide/CircleGuidanceController.h"
#include "ui/guide/RectGuidanceController.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/WindowComponents.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using namespace Quillborne::Framework;
using QuillBench::BenchWorld;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60;
constexpr int kBatch = 32;  // about half a second of frames: the hole is still shrinking

// A world with a UI root whose camera data has an overlay canvas of 1920 x 1080, a 200 x 100
// button on it and a full-canvas overlay image carrying both controllers.
class MaskStage {
public:
    MaskStage()
    {
        RegisterServiceModules();
        UI::RegisterWindowComponents();

        Engine::SceneObject* root = m_world->CreateObject("UIManager");
        auto* layers = root->AddComponent<UI::UILayerManager>();
        Engine::SceneObject* canvasObject = Child(root, "Canvas");
        canvasObject->AddComponent<Engine::RectTransform>();
        auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
        UI::UICameraData data;
        data.m_key = "UICamera";
        data.m_root = Engine::ObjectHandle<Engine::SceneObject>(canvasObject);
        data.m_canvas = Engine::ObjectHandle<Engine::Canvas>(canvas);
        for (auto* node : {&data.m_GameUILayerParent, &data.m_FixedLayerParent, &data.m_NormalLayerParent,
                           &data.m_TopbarLayerParent, &data.m_PopUpLayerParent})
            *node = Engine::ObjectHandle<Engine::Transform>(&Child(canvasObject, "Layer")->transform());
        layers->UICameraList.push_back(std::move(data));
        UI::UIManager::Init();

        Engine::SceneObject* button = Child(canvasObject, "Target");
        m_target = button->AddComponent<Engine::RectTransform>();
        m_target->SetSizeDelta({200, 100});
        m_target->SetAnchoredPosition({300, -100});
        Engine::SceneObject* overlay = Child(canvasObject, "Overlay");
        auto* rect = overlay->AddComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        overlay->AddComponent<Engine::Image>();
        m_circle = overlay->AddComponent<UI::CircleGuidanceController>();
        m_rect = overlay->AddComponent<UI::RectGuidanceController>();
        m_world->Step(kStep);
    }
    ~MaskStage() { FrameworkBoot::Shutdown(); }

    UI::CircleGuidanceController& circle() { return *m_circle; }
    UI::RectGuidanceController& rect() { return *m_rect; }
    Engine::RectTransform* target() { return m_target; }

private:
    Engine::SceneObject* Child(Engine::SceneObject* parent, const char* name)
    {
        Engine::SceneObject* made = m_world->CreateObject(name);
        made->SetParent(parent);
        return made;
    }

    BenchWorld m_world{"guidemask"};
    Engine::RectTransform* m_target = nullptr;
    UI::CircleGuidanceController* m_circle = nullptr;
    UI::RectGuidanceController* m_rect = nullptr;
};

// The same smoothing on plain floats: value, goal and velocity per axis, the result written
// to a plain float when it changed.
struct PlainHole {
    float current[2]{};
    float goal[2]{};
    float velocity[2]{};
    float shown[2]{};
    float smoothTime = 0.5f;

    void Reset(float start0, float goal0, float start1, float goal1)
    {
        current[0] = start0;
        current[1] = start1;
        goal[0] = goal0;
        goal[1] = goal1;
    }
    template <int Axes>
    void Step(float dt)
    {
        if (!(dt > 0)) return;
        for (int a = 0; a < Axes; ++a) {
            const float next = Engine::Mathf::SmoothDamp(current[a], goal[a], velocity[a], smoothTime, dt);
            if (Engine::Mathf::Approximately(next, current[a])) continue;
            current[a] = next;
            shown[a] = next;
        }
    }
};

double Nanoseconds(Clock::duration total, double steps)
{
    return std::chrono::duration<double, std::nano>(total).count() / steps;
}

template <class Ours, class Plain>
void Alternate(benchmark::State& state, Ours&& ours, Plain&& plain, const char* what)
{
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(state, ours, plain);
    const double steps = static_cast<double>(state.iterations()) * kBatch;
    const double oursNs = Nanoseconds(totals.ours, steps), plainNs = Nanoseconds(totals.baseline, steps);
    state.counters["ours_ns"] = oursNs;
    state.counters["plain_ns"] = plainNs;
    state.counters["ours_vs_plain"] = oursNs / plainNs;
    std::printf("%s frame step while shrinking: ours %.1f ns, plain floats %.1f ns, ratio %.2f (target ours < 200 ns, %s)\n",
                what, oursNs, plainNs, oursNs / plainNs, oursNs < 200 ? "met" : "NOT MET");
}

void BM_CircleStepVsPlain(benchmark::State& state)
{
    MaskStage stage;
    UI::CircleGuidanceController& circle = stage.circle();
    PlainHole plain;
    float startRadius = 0;
    auto ours = [&] {
        circle.SetTarget(stage.target(), false, 0.5f);  // back over the whole canvas, untimed
        startRadius = circle.currentRadius();
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) circle.Step(kStep);
        const auto spent = Clock::now() - start;
        benchmark::DoNotOptimize(circle.currentRadius());
        return spent;
    };
    auto baseline = [&] {
        plain.Reset(startRadius, circle.radius(), 0, 0);
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) plain.Step<1>(kStep);
        const auto spent = Clock::now() - start;
        benchmark::DoNotOptimize(plain.shown[0]);
        return spent;
    };
    Alternate(state, ours, baseline, "Circle spotlight");
}
BENCHMARK(BM_CircleStepVsPlain)->Iterations(20000);

void BM_RectStepVsPlain(benchmark::State& state)
{
    MaskStage stage;
    UI::RectGuidanceController& rect = stage.rect();
    PlainHole plain;
    float startX = 0, startY = 0;
    auto ours = [&] {
        rect.SetTarget(stage.target(), false, 0.5f);
        startX = rect.currentOffsetX();
        startY = rect.currentOffsetY();
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) rect.Step(kStep);
        const auto spent = Clock::now() - start;
        benchmark::DoNotOptimize(rect.currentOffsetX());
        return spent;
    };
    auto baseline = [&] {
        plain.Reset(startX, rect.targetOffsetX(), startY, rect.targetOffsetY());
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) plain.Step<2>(kStep);
        const auto spent = Clock::now() - start;
        benchmark::DoNotOptimize(plain.shown[0]);
        return spent;
    };
    Alternate(state, ours, baseline, "Rectangle spotlight");
}
BENCHMARK(BM_RectStepVsPlain)->Iterations(20000);

}  // namespace
