// The strict reply reader beside nlohmann-json parsing the same text into its own tree, both
// sides alternating in one run, and the withdrawal products reply both parse benchmarks read.
#pragma once

#include "bench/support/Alternation.h"
#include "online/reply/Replies.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

namespace QuillBench {

// A withdrawal products reply of `count` products, every member set, texts of realistic length.
inline std::string ProductsReply(int count)
{
    std::string text = R"({"data":[)";
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        const std::string n = std::to_string(i + 1);
        text += R"({"actual_price":")" + n + R"(.00","can_buy":)" + (i % 3 == 0 ? "true" : "false") +
                R"(,"can_not_buy_msg":"通关)" + std::to_string(10 * i) + R"(关后可提现","check_in_days":)" + std::to_string(i % 7) +
                R"(,"desc":"每日限提一次","face_price":")" + n + R"(.00","id":)" + std::to_string(1000 + i) +
                R"(,"image":"https://cdn.game.quillborne.example/product/)" + n + R"(.png","name":")" + n +
                R"(元","need_check_in_days":)" + std::to_string(i % 5) + R"(,"need_pass_level":)" + std::to_string(10 * i) +
                R"(,"pass_level":42,"withdraw_type":"wxpay","withdraw_type_desc":"微信提现"})";
    }
    return text + R"(],"status":1000,"desc":"success"})";
}

// Times the strict reader's Read<Root> of the text against nlohmann::json::parse of it, sets the
// counters and prints the figures once for each `what` (target: under 1000 us a parse and at
// most 2x).
template <typename Root>
void AlternateStrictParse(benchmark::State& state, const char* what, const std::string& text)
{
    constexpr int kBatch = 16;
    {
        Root check;
        std::string error;
        if (!Quillborne::AppComponent::Replies::ReplyReader::Read(text, check, error)) state.SkipWithError(error.c_str());
    }
    const SideTotals totals = RunAlternating(
        state,
        [&] {
            return TimeBatch(kBatch, [&] {
                Root root;
                std::string error;
                const bool ok = Quillborne::AppComponent::Replies::ReplyReader::Read(text, root, error);
                benchmark::DoNotOptimize(ok);
                benchmark::DoNotOptimize(root);
            });
        },
        [&] {
            return TimeBatch(kBatch, [&] {
                nlohmann::json tree = nlohmann::json::parse(text);
                benchmark::DoNotOptimize(tree);
            });
        });
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    const double oursUs = std::chrono::duration<double, std::micro>(totals.ours).count() / calls;
    const double baseUs = std::chrono::duration<double, std::micro>(totals.baseline).count() / calls;
    state.counters["strict_us"] = oursUs;
    state.counters["nlohmann_us"] = baseUs;
    state.counters["strict_vs_nlohmann"] = oursUs / baseUs;
    // Google Benchmark runs a benchmark several times to size it: the first run that measured
    // a quarter of a second or more prints.
    static std::set<std::string> printed;
    const bool longEnough = totals.ours + totals.baseline >= std::chrono::milliseconds(250);
    if (longEnough && printed.insert(what).second) {
        const bool met = oursUs < 1000 && oursUs <= 2 * baseUs;
        std::printf("ReplyReader %s (%zu bytes): %.2f us a parse, nlohmann::json::parse of the same text %.2f us, ratio %.2f "
                    "(target: under 1000 us and ratio at most 2.00, %s)\n",
                    what, text.size(), oursUs, baseUs, oursUs / baseUs, met ? "met" : "NOT MET");
    }
}

}  // namespace QuillBench
