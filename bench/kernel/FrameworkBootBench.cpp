// FrameworkBoot.Update over five per-frame modules that do nothing.
#include "kernel/module/FrameworkBoot.h"

#include <benchmark/benchmark.h>

namespace Quillborne::Framework::Bench {

template <int N>
class IIdle {
public:
    virtual ~IIdle() = default;
    virtual int Number() const = 0;
};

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
    FrameworkBoot::GetModule<Bench::IIdle<1>>();
    FrameworkBoot::GetModule<Bench::IIdle<2>>();
    FrameworkBoot::GetModule<Bench::IIdle<3>>();
    FrameworkBoot::GetModule<Bench::IIdle<4>>();
    FrameworkBoot::GetModule<Bench::IIdle<5>>();
    if (FrameworkBoot::UpdateModules().size() != 5) state.SkipWithError("modules were not created");
    for (auto _ : state) FrameworkBoot::Update(1.0f / 30, 1.0f / 30);
    FrameworkBoot::Shutdown();
}
BENCHMARK(BM_FrameworkBootUpdateFiveModules);

}  // namespace
