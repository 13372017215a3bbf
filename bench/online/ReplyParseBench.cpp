// The strict reply reader on two realistic replies, a user information reply and a withdrawal
// products reply with 50 products (target: under 1 ms each, and at most 2x the baseline),
// beside nlohmann-json parsing the same text into its own tree, both sides alternating in one run.
#include "bench/support/StrictParseAlternation.h"
#include "online/reply/Replies.h"

#include <benchmark/benchmark.h>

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

void BM_ReplyParseUserInfoVsNlohmann(benchmark::State& state)
{
    QuillBench::AlternateStrictParse<UserInfoRoot>(state, "UserInfoRoot", UserInfoReply());
}
BENCHMARK(BM_ReplyParseUserInfoVsNlohmann);

void BM_ReplyParseWithdrawProducts50VsNlohmann(benchmark::State& state)
{
    QuillBench::AlternateStrictParse<WithdrawProductsRoot>(state, "WithdrawProductsRoot, 50 products",
                                                           QuillBench::ProductsReply(50));
}
BENCHMARK(BM_ReplyParseWithdrawProducts50VsNlohmann);

}  // namespace
