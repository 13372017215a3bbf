// ReferencePool.Acquire/Release of a small class against new/delete of the same class.
#include "kernel/reference/ReferencePool.h"

#include <benchmark/benchmark.h>

using namespace Quillborne::Framework;

namespace {

struct Small : IReference {
    int a = 0;
    float b = 0;
    // Puts both fields back to their initial values, so a reused object carries nothing from its
    // last use.
    void Clear() override { a = 0, b = 0; }
};

void BM_NewDelete(benchmark::State& state)
{
    for (auto _ : state) {
        auto* p = new Small();
        // Lets the pointer escape, so the compiler can't drop the new/delete pair.
        benchmark::DoNotOptimize(p);
        p->a = 1;
        delete p;
    }
}
BENCHMARK(BM_NewDelete);

void BM_ReferencePoolAcquireRelease(benchmark::State& state)
{
    // One round trip before timing stocks the pool, so the loop measures reuse, not the first
    // allocation.
    ReferencePool::Release(ReferencePool::Acquire<Small>());
    for (auto _ : state) {
        Small* p = ReferencePool::Acquire<Small>();
        benchmark::DoNotOptimize(p);
        p->a = 1;
        ReferencePool::Release(p);
    }
}
BENCHMARK(BM_ReferencePoolAcquireRelease);

}  // namespace
