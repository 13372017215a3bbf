// The boot object's frame pass with all sixteen components, 100 live timers and 50 events queued
// every frame, against a plain driver component that calls FrameworkBoot::Update and
// FrameUpdater::Update itself with the same load (boot_minus_driver). Both run in the same world,
// one enabled at a time, alternating in rounds; each frame is a whole World::Step on both sides.
#include "app/boot/AppBoot.h"
#include "app/component/ComponentBoot.h"
#include "app/component/EventComponent.h"
#include "app/component/TimerComponent.h"
#include "bench/support/BenchWorld.h"
#include "kernel/event/KernelEventArgs.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using namespace Quillborne;
using AppComponent::AppBoot;

// The baseline: the two calls the boot object makes every frame, made directly, with the
// updater fetched once as the boot object fetches it.
class Driver final : public Engine::Component {
protected:
    void Update() override
    {
        Framework::FrameworkBoot::Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
        m_updater.Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    }

private:
    Framework::FrameUpdater& m_updater = Framework::FrameUpdater::Instance();
};

constexpr int kTimers = 100;
constexpr int kEvents = 50;
constexpr float kFrame = 1.0f / 30;

void BM_AppBootFramePass(benchmark::State& state)
{
    const bool echo = Engine::Debug::ConsoleEcho();
    Engine::Debug::SetConsoleEcho(false);
    QuillBench::BenchWorld world("appboot");
    // The asset system is not what is measured: it reports ready at once.
    AppBoot::InitializeAssets = [](Framework::Assets::Assets::Completed completed) { completed(""); };
    AppBoot* boot = world->CreateObject("AppBoot")->AddComponent<AppBoot>();
    Driver* driver = world->CreateObject("Driver")->AddComponent<Driver>();
    driver->SetEnabled(false);
    world->Step(kFrame);
    if (!boot->ResSystemReady() || AppBoot::Timer == nullptr) {
        state.SkipWithError("the boot object did not start");
        return;
    }

    long fired = 0;
    for (int i = 0; i < kTimers; ++i)
        (void)AppBoot::Timer->Post2Scale([&fired](int) { ++fired; }, 3600.0f, -1);
    long delivered = 0;
    const Framework::EventHandler<Framework::AppEventArgs> handler([&delivered](const std::any&, Framework::AppEventArgs&) {
        ++delivered;
    });
    AppBoot::Event->Subscribe(Framework::StartBootResSystemEventArgs::EventId, handler);
    auto frame = [&] {
        for (int e = 0; e < kEvents; ++e) AppBoot::Event->Fire({}, Framework::StartBootResSystemEventArgs::Create(e));
        world->Step(kFrame);
    };

    for (auto _ : state) frame();

    using Clock = std::chrono::steady_clock;
    constexpr int kFrames = 20'000;
    constexpr int kRounds = 6;
    Clock::duration ours{}, baseline{};
    for (int round = 0; round < kRounds; ++round) {
        boot->SetEnabled(true);
        driver->SetEnabled(false);
        const auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) frame();
        const auto t1 = Clock::now();
        boot->SetEnabled(false);
        driver->SetEnabled(true);
        const auto t2 = Clock::now();
        for (int i = 0; i < kFrames; ++i) frame();
        const auto t3 = Clock::now();
        ours += t1 - t0;
        baseline += t3 - t2;
    }
    boot->SetEnabled(true);
    driver->SetEnabled(false);
    const double oursNs = std::chrono::duration<double, std::nano>(ours).count() / (kRounds * kFrames);
    const double baseNs = std::chrono::duration<double, std::nano>(baseline).count() / (kRounds * kFrames);
    state.counters["ours_ns_per_frame"] = oursNs;
    state.counters["driver_ns_per_frame"] = baseNs;
    state.counters["boot_minus_driver_ns"] = oursNs - baseNs;
    state.counters["target_ns"] = 1000;
    state.counters["met"] = oursNs - baseNs <= 1000 ? 1 : 0;
    state.counters["events_delivered"] = static_cast<double>(delivered);
    std::printf("AppBoot frame pass: ours %.1f ns, baseline %.1f ns, difference %.1f ns, target <= 1000 ns over: %s\n",
                oursNs, baseNs, oursNs - baseNs, oursNs - baseNs <= 1000 ? "met" : "not met");
    AppComponent::ComponentBoot::Shutdown(AppComponent::ShutdownType::None);
    world->Step(kFrame);
    AppBoot::InitializeAssets = nullptr;
    Engine::Debug::SetConsoleEcho(echo);
}
BENCHMARK(BM_AppBootFramePass)->Iterations(2000);

}  // namespace
