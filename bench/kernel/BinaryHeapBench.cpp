// Inserting then popping a million scored elements: the binary heap against std::priority_queue
// over the same element pointers, ordered by the same scores; heap_vs_priority_queue compares the
// two in alternating rounds of one run (target: at most 1.2).
#include "kernel/collections/BinaryHeap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <deque>
#include <queue>
#include <random>
#include <vector>

using namespace Quillborne::Framework::BinaryHeap;

namespace {

// Times a full fill and drain of two smallest-first containers over one fixed set of scored
// objects. The set is built on first use, before any timed loop, and only pointers to it pass
// through the containers. Each round expects an empty container and drains it again, which lets
// one container serve all iterations of a benchmark. Two benchmarks time one side alone; the third
// runs both in every iteration and compares their best times.
constexpr int kElements = 1'000'000;

class Scored final : public BinaryHeapElement {
public:
    explicit Scored(float score) : BinaryHeapElement(score) {}
};

// Made once, outside every timed loop, and shared by both benchmarks.
std::vector<Scored*>& Elements()
{
    // A deque leaves its elements in place when emplace_back grows it, so the addresses kept in
    // pointers stay valid; a growing vector would move them.
    static std::deque<Scored> storage;
    static std::vector<Scored*> pointers;
    if (pointers.empty()) {
        // The constant seed repeats the same score sequence in every run of the program, so
        // separate runs measure the same input.
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> score(0.0f, 1'000'000.0f);
        for (int i = 0; i < kElements; ++i) pointers.push_back(&storage.emplace_back(score(random)));
    }
    return pointers;
}

// std::priority_queue keeps on top the element its comparator orders last, so comparing with >
// brings out the smallest score: of 2 and 5, 5 orders before 2, and 2 is popped first.
struct LaterFirst {
    bool operator()(const Scored* a, const Scored* b) const { return a->sortScore() > b->sortScore(); }
};

using Queue = std::priority_queue<Scored*, std::vector<Scored*>, LaterFirst>;

float QueueRound(Queue& queue, const std::vector<Scored*>& elements)
{
    for (Scored* element : elements) queue.push(element);
    float sum = 0;
    while (!queue.empty()) {
        sum += queue.top()->sortScore();
        queue.pop();
    }
    return sum;
}

// Has no separate empty check: the null pointer from Pop ends the drain. The sum gives the caller
// a result to keep alive, so the pops cannot be optimised away.
float HeapRound(BinaryHeap<Scored>& heap, const std::vector<Scored*>& elements)
{
    for (Scored* element : elements) heap.Insert(element);
    float sum = 0;
    while (Scored* top = heap.Pop()) sum += top->sortScore();
    return sum;
}

void BM_HeapBaselinePriorityQueue(benchmark::State& state)
{
    const std::vector<Scored*>& elements = Elements();
    Queue queue;
    for (auto _ : state) benchmark::DoNotOptimize(QueueRound(queue, elements));
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_HeapBaselinePriorityQueue)->Unit(benchmark::kMillisecond);

void BM_BinaryHeapInsertPop(benchmark::State& state)
{
    const std::vector<Scored*>& elements = Elements();
    BinaryHeap<Scored> heap(128, eBinaryHeapSortMode::kMin);
    for (auto _ : state) benchmark::DoNotOptimize(HeapRound(heap, elements));
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_BinaryHeapInsertPop)->Unit(benchmark::kMillisecond);

// The fastest round of each side counts, so a round the scheduler interrupted decides nothing.
void BM_BinaryHeapVsPriorityQueue(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<Scored*>& elements = Elements();
    BinaryHeap<Scored> heap(128, eBinaryHeapSortMode::kMin);
    Queue queue;
    // Starting at the maximum lets the first round replace both values.
    Clock::duration fastestHeap = Clock::duration::max(), fastestQueue = Clock::duration::max();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(QueueRound(queue, elements));
        // One reading closes the queue's span and opens the heap's, so no time falls between them.
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(HeapRound(heap, elements));
        const auto t2 = Clock::now();
        fastestQueue = std::min(fastestQueue, t1 - t0);
        fastestHeap = std::min(fastestHeap, t2 - t1);
    }
    using Ms = std::chrono::duration<double, std::milli>;
    state.counters["heap_ms"] = Ms(fastestHeap).count();
    state.counters["priority_queue_ms"] = Ms(fastestQueue).count();
    state.counters["heap_vs_priority_queue"] = static_cast<double>(fastestHeap.count()) / static_cast<double>(fastestQueue.count());
}
BENCHMARK(BM_BinaryHeapVsPriorityQueue)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
