// The strict reply reader on two realistic replies, a user information reply and a withdrawal
// products reply with 50 products (target: under 1 ms each, and at most 2x the baseline),
// beside nlohmann-json parsing the same text into its own tree, both sides alternating in one run.
#include "bench/support/Alternation.h"
#include "online/reply/Replies.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace Quillborne::AppComponent::Replies;

std::string UserInfoReply()
{
    return R"({"data":{"avatar":"https://cdn.game.quillborne.example/avatar/90001/4f2a9c.png","bind_invite_code":1,)"
           R"("check_in":{"active_degree":3,"active_degree_limit":5,"continue_days":7,"today_has_check_in":true},)"
           R"("coin_brief":{"gold_balance":123456,"gold_spend":3000,"money_balance":"12.50","money_spend":"0.30",)"
           R"("today_gold_income":420,"today_money_income":"0.05","total_gold_income":126456,"total_money_income":"12.80"},)"
           R"("create_time":1700028800123,"invite_code":"QX7P2K","invite_link":"https://invite.quillborne.example/i/QX7P2K?ch=test",)"
           R"("new_welfare":{"piggy_bank":{"left_count":2,"left_time":3600,"reward":50,"status":1,"task_times":4}},)"
           R"("nick_name":"\u5c0f\u660e\u7684\u5496\u5561\u9986","uid":90001},"status":1000,"desc":"success"})";
}

std::string ProductsReply(int count)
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

template <typename Root>
void Alternate(benchmark::State& state, const char* what, const std::string& text)
{
    constexpr int kBatch = 16;
    {
        Root check;
        std::string error;
        if (!ReplyReader::Read(text, check, error)) state.SkipWithError(error.c_str());
    }
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(
        state,
        [&] {
            return QuillBench::TimeBatch(kBatch, [&] {
                Root root;
                std::string error;
                const bool ok = ReplyReader::Read(text, root, error);
                benchmark::DoNotOptimize(ok);
                benchmark::DoNotOptimize(root);
            });
        },
        [&] {
            return QuillBench::TimeBatch(kBatch, [&] {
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
    static bool printed = false;
    if (!printed && state.iterations() > 100) {
        printed = true;
        const bool met = oursUs < 1000 && oursUs <= 2 * baseUs;
        std::printf("ReplyReader %s (%zu bytes): %.2f us a parse, nlohmann::json::parse of the same text %.2f us, ratio %.2f "
                    "(target: under 1000 us and ratio at most 2.00, %s)\n",
                    what, text.size(), oursUs, baseUs, oursUs / baseUs, met ? "met" : "NOT MET");
    }
}

void BM_ReplyParseUserInfoVsNlohmann(benchmark::State& state)
{
    Alternate<UserInfoRoot>(state, "UserInfoRoot", UserInfoReply());
}
BENCHMARK(BM_ReplyParseUserInfoVsNlohmann);

void BM_ReplyParseWithdrawProducts50VsNlohmann(benchmark::State& state)
{
    Alternate<WithdrawProductsRoot>(state, "WithdrawProductsRoot, 50 products", ProductsReply(50));
}
BENCHMARK(BM_ReplyParseWithdrawProducts50VsNlohmann);

}  // namespace
