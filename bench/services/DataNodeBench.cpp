// Reading a value by path from the data node tree against a lookup of the whole path in an
// std::unordered_map<std::string, int> (target: at most 5x, reported as datanode_vs_map) and
// the heap allocations per read (target: none, reported as allocs_per_call).
#include "services/datanode/DataNodeManager.h"

#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

using Quillborne::Framework::VarInt;
using Quillborne::Framework::DataNode::DataNodeManager;
using Quillborne::Framework::DataNode::IDataNodeManager;

constexpr int kFanOut = 10;  // children per node on each of the three levels

// "A3.B" style keys, appended piece by piece.
std::string Key(std::string_view head, int number, std::string_view tail = {})
{
    std::string key(head);
    key += std::to_string(number);
    key += tail;
    return key;
}

// A tree of kFanOut^3 values ("A0.B0.C0" ... ) with the read path "A.B.C" placed last among its
// siblings on every level, so each step scans a full child list.
void FillTree(IDataNodeManager& nodes)
{
    for (int a = 0; a < kFanOut; ++a)
        for (int b = 0; b < kFanOut; ++b)
            for (int c = 0; c < kFanOut; ++c)
                nodes.SetData(Key(Key(Key("A", a, ".B"), b, ".C"), c), std::make_shared<VarInt>(c));
    for (int i = 0; i < kFanOut; ++i) nodes.SetData(Key("A.B.C", i), std::make_shared<VarInt>(i));
    for (int i = 0; i < kFanOut; ++i) nodes.SetData(Key("A.B", i), std::make_shared<VarInt>(i));
    nodes.SetData("A.B.C", std::make_shared<VarInt>(7));
}

std::unordered_map<std::string, int> FillMap()
{
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < kFanOut * kFanOut * kFanOut; ++i) map.emplace(Key("A", i, ".B.C"), i);
    map.emplace("A.B.C", 7);
    return map;
}

void BM_DataNodeGetData(benchmark::State& state)
{
    DataNodeManager manager;
    IDataNodeManager& nodes = manager;
    FillTree(nodes);
    const std::string path = "A.B.C";
    const std::uint64_t before = QuillBench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(nodes.GetData(path).get());
    const std::uint64_t allocations = QuillBench::AllocationCount() - before;
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DataNodeGetData);

void BM_DataNodeBaselineUnorderedMap(benchmark::State& state)
{
    const auto map = FillMap();
    const std::string path = "A.B.C";
    for (auto _ : state) benchmark::DoNotOptimize(&*map.find(path));
}
BENCHMARK(BM_DataNodeBaselineUnorderedMap);

// Both timed in alternating batches of the same run, so the ratio does not depend on which ran
// on a quieter moment.
void BM_DataNodeGetDataVsUnorderedMap(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 256;
    DataNodeManager manager;
    IDataNodeManager& nodes = manager;
    FillTree(nodes);
    const auto map = FillMap();
    const std::string path = "A.B.C";
    Clock::duration tree{};
    Clock::duration reference{};
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = QuillBench::AllocationCount();
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(nodes.GetData(path).get());
        const auto middle = Clock::now();
        allocations += QuillBench::AllocationCount() - before;
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(&*map.find(path));
        const auto end = Clock::now();
        tree += middle - start;
        reference += end - middle;
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["datanode_ns"] = std::chrono::duration<double, std::nano>(tree).count() / calls;
    state.counters["map_ns"] = std::chrono::duration<double, std::nano>(reference).count() / calls;
    state.counters["datanode_vs_map"] = static_cast<double>(tree.count()) / static_cast<double>(reference.count());
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
}
BENCHMARK(BM_DataNodeGetDataVsUnorderedMap);

}  // namespace
