// Queued Fire + delivery in Update, per event, against a mutex-guarded vector of
// std::function calls.
#include "kernel/event/EventManager.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <mutex>
#include <vector>

using namespace Quillborne::Framework;

namespace {

class BenchEventArgs : public AppEventArgsOf<BenchEventArgs> {
public:
    static BenchEventArgs* Create(int value)
    {
        auto* e = AcquireFromPool();
        e->Value = value;
        return e;
    }
    void Clear() override { Value = 0; }
    int Value = 0;
};

constexpr int kBatch = 64;

void BM_BaselineQueuedCalls(benchmark::State& state)
{
    // The plain way: each fire queues a closure over the sender and the payload; the
    // update swaps the queue out under the lock and calls every closure.
    using Handler = std::function<void(const void* sender, int value)>;
    std::mutex lock;
    std::vector<std::function<void()>> queue, batch;
    std::vector<Handler> handlers;
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i) handlers.emplace_back([&sum](const void*, int value) { sum += value; });
    const void* sender = &handlers;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            std::lock_guard guard(lock);
            queue.emplace_back([&handlers, sender, i] {
                for (auto& handler : handlers) handler(sender, i);
            });
        }
        {
            std::lock_guard guard(lock);
            batch.swap(queue);
        }
        for (auto& call : batch) call();
        batch.clear();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BaselineQueuedCalls)->Arg(1)->Arg(10);

void BM_EventManagerFireUpdate(benchmark::State& state)
{
    Event::EventManager manager;
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        manager.Subscribe(BenchEventArgs::EventId, EventHandler<AppEventArgs>([&sum](const std::any&, AppEventArgs& e) {
                              sum += static_cast<BenchEventArgs&>(e).Value;
                          }));
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) manager.Fire(std::any(), BenchEventArgs::Create(i));
        manager.Update(0, 0);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
    manager.Shutdown();
}
BENCHMARK(BM_EventManagerFireUpdate)->Arg(1)->Arg(10);

}  // namespace
