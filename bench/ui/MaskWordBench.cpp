// MaskWord on each keystroke of a message typed into its input field, over a list of 10,000
// words none of which occurs in the message (every word has to be ruled out), against a plain
// loop that tests the same words of the same list in order with std::string::find on the same
// texts. Both sides alternate in one run (target: ours_us under 1000 per keystroke; ours_us
// and baseline_us are per keystroke; met is 1 when the target is met).
#include "bench/support/BenchWorld.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Widgets.h"
#include "ui/widgets/small/MaskWord.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Quillborne::Framework::UI::MaskWord;

constexpr double kTargetUs = 1000;
constexpr std::size_t kWords = 10000;
constexpr const char* kMessage = "see you at the harbour tonight, bring the map";

using QuillBench::BenchWorld;

// Words of 3 to 8 letters, none occurring in any prefix of the message.
std::vector<std::string> MakeWords(const std::string& message)
{
    std::mt19937 random(123);
    std::vector<std::string> words;
    while (words.size() < kWords) {
        std::string word;
        const std::size_t length = 3 + random() % 6;
        for (std::size_t i = 0; i < length; ++i) word += static_cast<char>('a' + random() % 26);
        if (message.find(word) == std::string::npos) words.push_back(std::move(word));
    }
    return words;
}

bool PlainMatch(const std::vector<std::string>& words, const std::string& text)
{
    for (const std::string& word : words)
        if (!word.empty() && text.find(word) != std::string::npos) return true;
    return false;
}

void BM_MaskWordKeystrokeVsPlainLoop(benchmark::State& state)
{
    BenchWorld world("maskword");
    const std::string message = kMessage;
    const std::vector<std::string> words = MakeWords(message);
    {
        fs::create_directories(world.root() / "resources" / "Words");
        std::ofstream list(world.root() / "resources" / "Words" / "Bench.txt", std::ios::binary);
        for (std::size_t i = 0; i < words.size(); ++i) list << (i ? ",\r\n" : "") << words[i];
    }
    Engine::SceneObject* object = world->CreateObject("Input_Chat");
    object->SetActive(false);
    auto* field = object->AddComponent<Engine::InputField>();
    auto* filter = object->AddComponent<MaskWord>();
    filter->textName = "Words/Bench";
    int masked = 0;
    filter->Init([&masked](bool) { ++masked; });
    object->SetActive(true);
    world->Step(0.125f);
    if (filter->SentiWords().size() != kWords) state.SkipWithError("the word list did not load");

    std::vector<std::string> keystrokes;
    for (std::size_t i = 1; i <= message.size(); ++i) keystrokes.push_back(message.substr(0, i));

    Clock::duration ours{};
    Clock::duration plain{};
    int plainMatches = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const std::string& text : keystrokes) field->SetText(text);
        const auto middle = Clock::now();
        for (const std::string& text : keystrokes) plainMatches += PlainMatch(words, text) ? 1 : 0;
        const auto end = Clock::now();
        ours += middle - start;
        plain += end - middle;
    }
    if (masked != 0 || plainMatches != 0) state.SkipWithError("a word matched the message");
    const double count = static_cast<double>(state.iterations()) * static_cast<double>(keystrokes.size());
    const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / count;
    const double plainUs = std::chrono::duration<double, std::micro>(plain).count() / count;
    state.counters["ours_us"] = oursUs;
    state.counters["baseline_us"] = plainUs;
    state.counters["ours_vs_baseline"] = oursUs / plainUs;
    state.counters["target_us"] = kTargetUs;
    state.counters["met"] = oursUs < kTargetUs ? 1 : 0;
}
BENCHMARK(BM_MaskWordKeystrokeVsPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
