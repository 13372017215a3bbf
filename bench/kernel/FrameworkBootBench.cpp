// FrameworkBoot.Update over five per-frame modules that do nothing, against the plain way: a
// vector of the same five modules stepped through their virtual Update (boot_vs_vector).
#include "kernel/module/FrameworkBoot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace Quillborne::Framework::Bench {

// Each N makes a separate interface type, so GetModule can ask for the five modules one by one.
template <int N>
class IIdle {
public:
    virtual ~IIdle() = default;
    virtual int Number() const = 0;
};

// NeedUpdate returns true to put the module among those updated each frame, and the empty Update
// leaves only the cost of reaching it. N doubles as the priority, so the five differ.
template <int N>
class Idle final : public QuillborneFrameworkModule, public IIdle<N> {
public:
    int Priority() const override { return N; }
    bool NeedUpdate() const override { return true; }
    void Update(float, float) override {}
    void Shutdown() override {}
    int Number() const override { return N; }
};

}  // namespace Quillborne::Framework::Bench

namespace {

using namespace Quillborne::Framework;

template <int N>
void Make()
{
    FrameworkBoot::RegisterModuleType<Bench::Idle<N>>();
}

void BM_FrameworkBootUpdateFiveModules(benchmark::State& state)
{
    Make<1>(), Make<2>(), Make<3>(), Make<4>(), Make<5>();
    // The results are dropped because these calls are made for their effect: asking for an
    // interface is what creates its module.
    FrameworkBoot::GetModule<Bench::IIdle<1>>();
    FrameworkBoot::GetModule<Bench::IIdle<2>>();
    FrameworkBoot::GetModule<Bench::IIdle<3>>();
    FrameworkBoot::GetModule<Bench::IIdle<4>>();
    FrameworkBoot::GetModule<Bench::IIdle<5>>();
    // Fewer than five modules would make the frame cheaper than the vector's and the ratio
    // meaningless.
    if (FrameworkBoot::UpdateModules().size() != 5) state.SkipWithError("modules were not created");
    // The library's own time covers this loop alone; the comparison below runs after it and keeps
    // its own clock.
    for (auto _ : state) FrameworkBoot::Update(1.0f / 30, 1.0f / 30);

    using Clock = std::chrono::steady_clock;
    std::vector<std::unique_ptr<QuillborneFrameworkModule>> plain;
    plain.push_back(std::make_unique<Bench::Idle<1>>()), plain.push_back(std::make_unique<Bench::Idle<2>>());
    plain.push_back(std::make_unique<Bench::Idle<3>>()), plain.push_back(std::make_unique<Bench::Idle<4>>());
    plain.push_back(std::make_unique<Bench::Idle<5>>());
    constexpr int kFrames = 1'000'000;
    Clock::duration ours{}, baseline{};
    // The sides take turns for four rounds, so a slow spell of the machine is less likely to fall
    // on one side only.
    for (int round = 0; round < 4; ++round) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) FrameworkBoot::Update(1.0f / 30, 1.0f / 30);
        const auto t1 = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            for (const auto& module : plain) module->Update(1.0f / 30, 1.0f / 30);
            // Keeps the compiler from assuming memory is unchanged between frames and folding the
            // empty loop away.
            benchmark::ClobberMemory();
        }
        const auto t2 = Clock::now();
        ours += t1 - t0;
        baseline += t2 - t1;
    }
    // The divisor is rounds times frames, 4,000,000, and must follow the loop above if its round
    // count changes: 40 ms in all gives 10 ns per frame.
    state.counters["ours_ns_per_frame"] = std::chrono::duration<double, std::nano>(ours).count() / (4.0 * kFrames);
    state.counters["vector_ns_per_frame"] = std::chrono::duration<double, std::nano>(baseline).count() / (4.0 * kFrames);
    state.counters["boot_vs_vector"] = static_cast<double>(ours.count()) / static_cast<double>(baseline.count());
    FrameworkBoot::Shutdown();
}
BENCHMARK(BM_FrameworkBootUpdateFiveModules);

}  // namespace
