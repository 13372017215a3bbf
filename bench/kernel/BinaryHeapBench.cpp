// Inserting then popping a million scored elements: the binary heap against std::priority_queue
// over the same element pointers, ordered by the same scores.
#include "kernel/collections/BinaryHeap.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <queue>
#include <random>
#include <vector>

using namespace Quillborne::Framework::BinaryHeap;

namespace {

constexpr int kElements = 1'000'000;

class Scored final : public BinaryHeapElement {
public:
    explicit Scored(float score) : BinaryHeapElement(score) {}
};

// Made once, outside every timed loop, and shared by both benchmarks.
std::vector<Scored*>& Elements()
{
    static std::deque<Scored> storage;
    static std::vector<Scored*> pointers;
    if (pointers.empty()) {
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> score(0.0f, 1'000'000.0f);
        for (int i = 0; i < kElements; ++i) pointers.push_back(&storage.emplace_back(score(random)));
    }
    return pointers;
}

struct LaterFirst {
    bool operator()(const Scored* a, const Scored* b) const { return a->sortScore() > b->sortScore(); }
};

void BM_HeapBaselinePriorityQueue(benchmark::State& state)
{
    const std::vector<Scored*>& elements = Elements();
    std::priority_queue<Scored*, std::vector<Scored*>, LaterFirst> queue;
    for (auto _ : state) {
        for (Scored* element : elements) queue.push(element);
        float sum = 0;
        while (!queue.empty()) {
            sum += queue.top()->sortScore();
            queue.pop();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_HeapBaselinePriorityQueue)->Unit(benchmark::kMillisecond);

void BM_BinaryHeapInsertPop(benchmark::State& state)
{
    const std::vector<Scored*>& elements = Elements();
    BinaryHeap<Scored> heap(128, eBinaryHeapSortMode::kMin);
    for (auto _ : state) {
        for (Scored* element : elements) heap.Insert(element);
        float sum = 0;
        while (Scored* top = heap.Pop()) sum += top->sortScore();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_BinaryHeapInsertPop)->Unit(benchmark::kMillisecond);

}  // namespace
