// The constant lookups against a plain array read of the same values, both sides timed in
// alternating rounds of one run (target: under 20 ns a call):
//   QueryIntFromConstType(name)  beside  values[i]    (the name parse is part of its work)
//   QueryInt(ConstType)          beside  values[i]    (the same lookup without the parse)
//   audio QueryString(type)      beside  names[i]     (a copy of the same text on both sides)
//   AudioMgr's audio names       beside  paths[i]     (the applied paths, read in place)
// Each round walks every member in order, so neither side meets one name only.
#include "app/audio/AudioMgr.h"
#include "app/table/AudioConstTableConfigCategory.h"
#include "app/table/ConstTableConfigCategory.h"
#include "bench/support/Alternation.h"
#include "services/tables/TablePathConfig.h"
#include "services/tables/TableText.h"
#include "services/tables/TableTextMap.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Quillborne::App::AudioConstTableConfigCategory;
using Quillborne::App::AudioConstType;
using Quillborne::App::ConstTableConfigCategory;
using Quillborne::App::ConstType;
using Quillborne::App::EnumNames;
namespace TableConfig = Quillborne::Framework::TableConfig;

constexpr double kTargetNs = 20.0;
// Walks in one timed batch. Every caller multiplies it into the call count passed to Report, so
// the batch size and the divisor must change together.
constexpr int kRounds = 64;

// Reads a category from a plain table text, as the loader does.
template <typename C>
std::shared_ptr<C> Read(const std::string& lines)
{
    // The text is filed under the category's own ConfigTypeName, so the name comes from the object
    // about to be read. The scope points at the local map and is declared after it, so it ends
    // first and never holds a dead pointer. Both init calls must run while the scope is alive.
    auto category = std::make_shared<C>();
    TableConfig::TableTextMap texts;
    texts.Add(category->ConfigTypeName(), lines);
    TableConfig::TableText::ReadingScope scope(&texts);
    category->BeginInit();
    category->EndInit();
    return category;
}

// A row per member of E in value order, Id from 1, Key the member's name, Value value(i).
template <typename E, typename Value>
std::string KeyRows(Value&& value)
{
    // With the integer values below, the first row is {"Id":1,"Key":"<first name>","Value":"100"}
    // and the second has Id 2 and Value "107". Nothing is escaped, so a name or value containing a
    // quote or a backslash would break the row.
    std::string rows;
    const auto& names = EnumNames<E>::Names;
    for (std::size_t i = 0; i < names.size(); ++i)
        rows += "{\"Id\":" + std::to_string(i + 1) + ",\"Key\":\"" + std::string(names[i]) + "\",\"Value\":\"" + value(i) + "\"}\n";
    return rows;
}

// Holds the expected values and the categories read from those same values, so that each lookup
// can be checked against a plain array at the same index.
struct Tables {
    Tables()
    {
        // The path config is in place only while the two categories are read; the last line of the
        // constructor takes it away again.
        TableConfig::TablePathConfig::SetInstance(std::make_shared<TableConfig::TablePathConfig>("table_json_config", false));
        // Both arrays must be filled before the Read calls, whose lambdas take the row values from
        // them. Index 0 gives 100 and index 3 gives 121; no two members share a value.
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>(100 + 7 * i);
        for (std::size_t i = 0; i < names.size(); ++i) names[i] = "sound_clip_" + std::to_string(i) + ".wav";
        constants = Read<ConstTableConfigCategory>(KeyRows<ConstType>([this](std::size_t i) { return std::to_string(values[i]); }));
        // Works on the category that Read has just filled, so it has to follow it. The audio
        // category is used without such a call.
        constants->InitArrays<ConstType>();
        audio = Read<AudioConstTableConfigCategory>(KeyRows<AudioConstType>([this](std::size_t i) { return names[i]; }));
        TableConfig::TablePathConfig::SetInstance(nullptr);
    }

    // Sized by the enum's name list, so adding a member resizes the table text, the array and the
    // walks together.
    std::array<int, EnumNames<ConstType>::Names.size()> values{};
    std::array<std::string, EnumNames<AudioConstType>::Names.size()> names{};
    std::shared_ptr<ConstTableConfigCategory> constants;
    std::shared_ptr<AudioConstTableConfigCategory> audio;
};

Tables& SampleTables()
{
    // Built on the first call and kept until the process ends. The queries are static calls that
    // name no category object, so each benchmark calls this before its first lookup, outside the
    // timed batches.
    static Tables tables;
    return tables;
}

void Report(benchmark::State& state, const char* what, const char* baselineName, double calls, QuillBench::SideTotals totals)
{
    // Converting to a floating-point duration before dividing keeps fractions of a nanosecond.
    // `calls` is the total for one side, not for both.
    const double oursNs = std::chrono::duration<double, std::nano>(totals.ours).count() / calls;
    const double baselineNs = std::chrono::duration<double, std::nano>(totals.baseline).count() / calls;
    // Only our own time per call decides this; the ratio is reported but has no limit.
    const bool met = oursNs < kTargetNs;
    state.counters["ours_ns"] = oursNs;
    state.counters["baseline_ns"] = baselineNs;
    state.counters["ratio"] = oursNs / baselineNs;
    state.counters["met"] = met ? 1 : 0;
    std::printf("%s: ours %.2f ns/call, %s %.2f ns/call, ratio %.2f (target < %.0f ns, %s)\n", what, oursNs, baselineName,
                baselineNs, oursNs / baselineNs, kTargetNs, met ? "met" : "NOT MET");
    std::fflush(stdout);
}

// Runs both sides in turns of kRounds walks over `count` members each.
template <typename Ours, typename Baseline>
QuillBench::SideTotals Alternate(benchmark::State& state, std::size_t count, Ours&& ours, Baseline&& baseline)
{
    // The walk keeps a reference to the callable and a copy of the count. The callables are
    // Alternate's own parameters, so they outlive the batches, and the sums they add to stay in
    // the calling benchmark.
    const auto walk = [count](auto& call) {
        return [&call, count] {
            for (std::size_t i = 0; i < count; ++i) call(i);
        };
    };
    auto oursWalk = walk(ours);
    auto baselineWalk = walk(baseline);
    return QuillBench::RunAlternating(state, [&] { return QuillBench::TimeBatch(kRounds, oursWalk); },
                                      [&] { return QuillBench::TimeBatch(kRounds, baselineWalk); });
}

void BM_QueryIntFromConstType(benchmark::State& state)
{
    Tables& tables = SampleTables();
    // Copied into a run-time vector of views, so the timed loop builds no strings.
    std::vector<std::string_view> names(EnumNames<ConstType>::Names.begin(), EnumNames<ConstType>::Names.end());
    long ours = 0, baseline = 0;
    const auto query = [&](std::size_t i) {
        std::string_view name = names[i];
        // Makes the compiler treat the name as unknown; otherwise it could work out the parse of a
        // constant name ahead of time and leave less to measure.
        benchmark::DoNotOptimize(name);
        ours += ConstTableConfigCategory::QueryIntFromConstType(name);
    };
    const auto array = [&](std::size_t i) {
        benchmark::DoNotOptimize(i);
        baseline += tables.values[i];
    };
    const auto totals = Alternate(state, names.size(), query, array);
    // Both sides walk the same members equally often, so their sums must agree. Using the sums
    // here also keeps the reads from being dropped as dead code.
    if (ours != baseline) state.SkipWithError("the two sides read different values");
    // With 20000 iterations of 64 walks, each member counts as 1,280,000 calls per side.
    Report(state, "QueryIntFromConstType(name)", "array read", static_cast<double>(state.iterations()) * kRounds * names.size(), totals);
}
BENCHMARK(BM_QueryIntFromConstType)->Iterations(20000);

void BM_QueryIntByConstType(benchmark::State& state)
{
    Tables& tables = SampleTables();
    constexpr std::size_t count = EnumNames<ConstType>::Names.size();
    long ours = 0, baseline = 0;
    const auto query = [&](std::size_t i) {
        benchmark::DoNotOptimize(i);
        // The cast relies on the enumerators running from 0 without gaps in the order of Names,
        // the order in which the rows were written.
        ours += ConstTableConfigCategory::QueryInt(static_cast<ConstType>(i), 0);
    };
    const auto array = [&](std::size_t i) {
        benchmark::DoNotOptimize(i);
        baseline += tables.values[i];
    };
    const auto totals = Alternate(state, count, query, array);
    if (ours != baseline) state.SkipWithError("the two sides read different values");
    Report(state, "QueryInt(ConstType)", "array read", static_cast<double>(state.iterations()) * kRounds * count, totals);
}
BENCHMARK(BM_QueryIntByConstType)->Iterations(20000);

void BM_AudioNameQueryString(benchmark::State& state)
{
    Tables& tables = SampleTables();
    constexpr std::size_t count = EnumNames<AudioConstType>::Names.size();
    std::size_t ours = 0, baseline = 0;
    const auto query = [&](std::size_t i) {
        benchmark::DoNotOptimize(i);
        // The barrier after the copy keeps the compiler from removing it. "sound_clip_0.wav" has
        // 16 characters, one more than libstdc++ stores inside the string object, so with that
        // library the copy also pays for an allocation.
        std::string name = AudioConstTableConfigCategory::QueryString(static_cast<AudioConstType>(i), {});
        benchmark::DoNotOptimize(name);
        ours += name.size();
    };
    const auto array = [&](std::size_t i) {
        benchmark::DoNotOptimize(i);
        // A real copy here too, so the difference between the sides is the lookup and not the
        // string handling.
        std::string name = tables.names[i];
        benchmark::DoNotOptimize(name);
        baseline += name.size();
    };
    const auto totals = Alternate(state, count, query, array);
    if (ours != baseline) state.SkipWithError("the two sides read different names");
    Report(state, "AudioConstTableConfigCategory::QueryString(AudioConstType)", "array read (string copy)",
           static_cast<double>(state.iterations()) * kRounds * count, totals);
}
BENCHMARK(BM_AudioNameQueryString)->Iterations(10000);

// What the players and the start gate read: the 22 paths that ApplyAudioNames filled from the
// audio table, beside the same texts kept in a plain array.
void BM_AudioMgrNameRead(benchmark::State& state)
{
    // Called only for its effect: the audio table must have been read before ApplyAudioNames takes
    // names from it.
    SampleTables();
    using Quillborne::App::AudioMgr;
    AudioMgr::ApplyAudioNames();
    const auto& properties = AudioMgr::Properties();
    // The length comes from the type of Properties(), so it follows the property list. The
    // reference has to be stripped first because tuple_size is not defined for reference types.
    std::array<std::string, std::tuple_size_v<std::remove_cvref_t<decltype(properties)>>> paths;
    // An unset name becomes an empty text of length 0, which matches the read side adding nothing
    // for it, so the totals still agree.
    for (std::size_t i = 0; i < paths.size(); ++i) paths[i] = properties[i]->value_or("");
    std::size_t ours = 0, baseline = 0;
    const auto read = [&](std::size_t i) {
        benchmark::DoNotOptimize(i);
        // Bound by reference, so no string is copied, unlike in the QueryString benchmark.
        const std::optional<std::string>& name = *properties[i];
        if (name) ours += name->size();
    };
    const auto array = [&](std::size_t i) {
        benchmark::DoNotOptimize(i);
        baseline += paths[i].size();
    };
    const auto totals = Alternate(state, paths.size(), read, array);
    if (ours != baseline) state.SkipWithError("the two sides read different paths");
    Report(state, "AudioMgr audio-name read", "array read", static_cast<double>(state.iterations()) * kRounds * paths.size(), totals);
}
BENCHMARK(BM_AudioMgrNameRead)->Iterations(20000);

}  // namespace
