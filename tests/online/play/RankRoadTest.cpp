// The rank families against the simulator: uploads of the four kinds, the user rank into the
// five data-node texts, the nick name and the refresh event, and the replies that change nothing.
#include "app/boot/AppBoot.h"
#include "app/component/DataNodeComponent.h"
#include "app/component/EventComponent.h"
#include "app/event/RefreshUseInfoDataEventArgs.h"
#include "kernel/variable/Variable.h"
#include "online/state/NetData.h"
#include "tests/online/login/LoginFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::AppBoot;
using AppComponent::HTTPNetMgr;

constexpr std::array<const char*, 5> kRankKeys = {"USERRANKINFO_USERNAME", "USERRANKINFO_SCORE", "USERRANKINFO_RANK",
                                                   "USERRANKINFO_LVSCORE", "USERRANKINFO_LVRANK"};

std::optional<std::string> RankText(const char* key)
{
    if (!AppBoot::DataNode->GetNode(key)) return std::nullopt;
    auto text = AppBoot::DataNode->GetData<Framework::VarString>(key);
    if (text == nullptr) return std::nullopt;
    return text->Value();
}

std::array<std::optional<std::string>, 5> RankTexts()
{
    std::array<std::optional<std::string>, 5> texts;
    for (std::size_t i = 0; i < kRankKeys.size(); ++i) texts[i] = RankText(kRankKeys[i]);
    return texts;
}

class RankRoadTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        if (HasFatalFailure()) return;
        AppBoot::Event->Subscribe(App::RefreshUseInfoDataEventArgs::EventId, m_onRefresh);
    }
    void TearDown() override
    {
        if (AppBoot::Event != nullptr) AppBoot::Event->Unsubscribe(App::RefreshUseInfoDataEventArgs::EventId, m_onRefresh);
        LoginTest::TearDown();
    }

    // Runs one request to its end; which of the caller's actions ran.
    template <class Send>
    std::pair<int, int> Run(Send send)
    {
        int ok = 0, failed = 0;
        send([&] { ++ok; }, [&] { ++failed; });
        EXPECT_TRUE(StepUntil([&] { return ok + failed > 0; }, 200, 1.0f / 64));
        Step();  // the queued refresh event arrives in the next update
        return {ok, failed};
    }

    int refreshes = 0;

private:
    AppComponent::EventComponent::Handler m_onRefresh{[this](const std::any&, Framework::AppEventArgs&) { ++refreshes; }};
};

TEST_F(RankRoadTest, UploadsOfTheFourKindsReachTheUserRankInTheDataNodes)
{
    LogIn();
    Client().GameRankStartGame();
    EXPECT_GT(Client()._startGameTime, 0);
    Client().GameRankUploadNewScore(420);
    Client().GameRankUploadNewLevel(15);
    Client().GameRankUploadPlayTime(95);
    Client().GameRankUploadGrandLevel(3);
    Client().GameRankUploadNewScore(300);  // lower: the server keeps the best
    ASSERT_TRUE(StepUntilIdle());
    ASSERT_EQ(Requests("GameRank"), 5);
    // The simulator checks each kind's rank_type and time_type ("day;week;month;total" for the time only).
    EXPECT_TRUE(sim->Clean()) << JournalText();
    for (const auto& entry : Entries("GameRank")) EXPECT_EQ(entry.status, 1000) << entry.verdict;

    const int before = refreshes;
    const auto [ok, failed] = Run([&](auto s, auto f) { Client().SendGameRankUserEnglishRequest(s, f); });
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Entries("GameRankUser").back().params.at("language"), "en");
    const std::optional<std::string> nick = App::NetData::Instance().NickName();
    ASSERT_TRUE(nick.has_value());
    EXPECT_EQ(RankTexts(), (std::array<std::optional<std::string>, 5>{*nick, "420", "1", "15", "1"}));
    EXPECT_EQ(refreshes, before + 1);
}

TEST_F(RankRoadTest, AUserRankWithFewerThanTwoRankingsChangesNothingAndStillSucceeds)
{
    LogIn();  // its user-rank request ("cn") wrote the texts once
    const auto earlier = RankTexts();
    ASSERT_TRUE(earlier[1].has_value());
    const std::optional<std::string> nick = App::NetData::Instance().NickName();
    for (const char* data : {R"({"rank_list":[{"rank":4,"rank_type":"score","score":99}],"user_name":"someone else"})",
                             R"({"rank_list":[],"user_name":"someone else"})", R"({"rank_list":null,"user_name":"someone else"})"}) {
        SCOPED_TRACE(data);
        sim->SetReplyData("GameRankUser", data);
        const int before = refreshes;
        const auto [ok, failed] = Run([&](auto s, auto f) { Client().SendGameRankUserRequest(s, f); });
        EXPECT_EQ(ok, 1);  // the caller still hears of the success
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(RankTexts(), earlier);
        EXPECT_EQ(App::NetData::Instance().NickName(), nick);
        EXPECT_EQ(refreshes, before);
    }
    // Two rankings: both texts pairs from the reply, the score first.
    sim->SetReplyData("GameRankUser", R"({"rank_list":[{"rank":4,"rank_type":"score","score":99},)"
                                      R"({"rank":7,"rank_type":"level","score":12}],"user_name":"Moss"})");
    EXPECT_EQ(Run([&](auto s, auto f) { Client().SendGameRankUserRequest(s, f); }).first, 1);
    EXPECT_EQ(RankTexts(), (std::array<std::optional<std::string>, 5>{"Moss", "99", "4", "12", "7"}));
    EXPECT_EQ(App::NetData::Instance().NickName(), std::optional<std::string>("Moss"));
}

TEST_F(RankRoadTest, AKindOutsideTheFourSendsNoRankTypeAndTheServerRefusesIt)
{
    LogIn();
    const auto earlier = RankTexts();
    const auto [ok, failed] = Run([&](auto s, auto f) {
        Client().UploadBestGameRank(0, 5, static_cast<HTTPNetMgr::RankType>(7), s, f);
    });
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, 1);
    const Sim::JournalEntry entry = Entries("GameRank").back();
    EXPECT_EQ(entry.status, 1004);
    // A null rank_type is the client's rule, not a broken one; any text outside the four kinds
    // would be journalled as a violation.
    EXPECT_EQ(entry.verdict, "ok");
    EXPECT_FALSE(entry.violation);
    // Nothing of the failure reaches the rank texts.
    ASSERT_TRUE(earlier[1].has_value());
    EXPECT_EQ(RankTexts(), earlier);
}

}  // namespace
}  // namespace Quillborne::Online::Testing
