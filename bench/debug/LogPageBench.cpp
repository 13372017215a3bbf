// One pass of the log page (OnWindowDraw) over 5,000 entries with 4 KB stack traces, collapse
// on and every entry a key of its own (so every entry is drawn), on a backend that draws
// nothing; against building the same 5,000 line texts from the entries into a reserved vector
// of strings (local time looked up once per second of stamps), which is the least any pass that
// shows them must do. ours_us and baseline_us are
// per pass; target: ours within 3 times the baseline (met is 1 when it holds). Both sides
// alternate in one run, the one going first changing every round.
#include "bench/support/Alternation.h"
#include "bench/support/NullGuiBackend.h"
#include "debug/console/Console.h"
#include "debug/console/LogMsg.h"
#include "platform/gui/Gui.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quillborne::DebugConsole::Debugger;
using QuillBench::BenchClock;

constexpr int kEntries = 5000;
constexpr std::size_t kStackBytes = 4096;
constexpr double kTargetRatio = 3.0;

// Answers every item as untouched, but switches "Collapse" on once.
class CollapsingBackend final : public QuillBench::NullGuiBackend {
public:
    bool armCollapse = true;

    bool Toggle(bool value, std::string_view text, const Engine::GUILayoutOptions& options) override
    {
        if (armCollapse && text == "Collapse") {
            armCollapse = false;
            return true;
        }
        return NullGuiBackend::Toggle(value, text, options);
    }
};

const char* ColorOf(Engine::LogType type)
{
    switch (type) {
    case Engine::LogType::Warning: return "ffeb04ff";
    case Engine::LogType::Log: return "ffffffff";
    default: return "ff0000ff";
    }
}

void AppendTwo(std::string& out, int value)
{
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// Local time of the last second converted: neighbouring entries mostly share their second,
// so the baseline asks the time-zone rules once per second, not once per entry.
struct LocalSecond {
    std::time_t stamp = -1;
    std::tm local{};
    const std::tm& At(std::time_t at)
    {
        if (at != stamp) {
            stamp = at;
            localtime_r(&stamp, &local);
        }
        return local;
    }
};

// The line text of one entry, built directly: colour, local time stamp, message.
std::string LineText(const Debugger::Console::LogMsg& msg, LocalSecond& second)
{
    const auto at = msg.LogTime();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(at);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(at - seconds).count();
    const std::tm& local = second.At(std::chrono::system_clock::to_time_t(seconds));
    std::string out;
    out.reserve(40 + msg.LogMessage().size());
    out += "<color=#";
    out += ColorOf(msg.LogType());
    out += ">[";
    AppendTwo(out, local.tm_hour);
    out.push_back(':');
    AppendTwo(out, local.tm_min);
    out.push_back(':');
    AppendTwo(out, local.tm_sec);
    out.push_back('.');
    out.push_back(static_cast<char>('0' + millis / 100));
    AppendTwo(out, static_cast<int>(millis % 100));
    out.push_back(']');
    out += msg.LogMessage();
    out += "</color>";
    return out;
}

void BM_LogPagePassVsBuildingLineTexts(benchmark::State& state)
{
    auto* backend = static_cast<CollapsingBackend*>(Engine::GUI::SetBackend(std::make_unique<CollapsingBackend>()));
    auto page = std::make_unique<Debugger::Console>();
    page->m_maxLines = kEntries;
    auto at = std::chrono::system_clock::now();
    page->SetClock([&at] { return at += std::chrono::milliseconds(7); });
    const Engine::LogType kinds[] = {Engine::LogType::Log, Engine::LogType::Warning, Engine::LogType::Error};
    for (int i = 0; i < kEntries; ++i) {
        std::string stack = "at Frame" + std::to_string(i) + "()\n";
        stack.resize(kStackBytes, 's');
        page->OnLogMessageReceived("Frame " + std::to_string(i) + " took longer than its budget", stack, kinds[i % 3]);
    }

    const auto pass = [&page] {
        Engine::GUI::BeginPass();
        page->OnWindowDraw();
        Engine::GUI::EndPass();
    };
    pass();  // switches collapsing on
    if (backend->armCollapse) {
        state.SkipWithError("the page never drew its Collapse toggle");
        Engine::GUI::SetBackend(nullptr);
        return;
    }

    std::vector<const Debugger::Console::LogMsg*> entries;
    for (std::size_t i = 0; i < page->LogCount(); ++i) entries.push_back(&page->LogAt(i));

    const auto totals = QuillBench::RunAlternating(
        state,
        [&] {
            const auto start = BenchClock::now();
            pass();
            return BenchClock::now() - start;
        },
        [&] {
            const auto start = BenchClock::now();
            {
                std::vector<std::string> lines;
                lines.reserve(entries.size());
                LocalSecond second;
                for (const auto* msg : entries) lines.push_back(LineText(*msg, second));
                benchmark::DoNotOptimize(lines.data());
                benchmark::ClobberMemory();
            }
            return BenchClock::now() - start;
        });

    const double rounds = static_cast<double>(state.iterations());
    const double oursUs = std::chrono::duration<double, std::micro>(totals.ours).count() / rounds;
    const double baselineUs = std::chrono::duration<double, std::micro>(totals.baseline).count() / rounds;
    state.counters["ours_us"] = oursUs;
    state.counters["baseline_us"] = baselineUs;
    state.counters["ours_vs_baseline"] = oursUs / baselineUs;
    state.counters["target_ratio"] = kTargetRatio;
    state.counters["met"] = oursUs / baselineUs <= kTargetRatio ? 1 : 0;
    page.reset();
    Engine::GUI::SetBackend(nullptr);
}
BENCHMARK(BM_LogPagePassVsBuildingLineTexts)->Unit(benchmark::kMillisecond);

}  // namespace
