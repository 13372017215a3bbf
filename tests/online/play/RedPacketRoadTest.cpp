// The red-packet and ad-reward families against the simulator: the level-pass chain from its
// task id to its end with the touch sums plus one, the random chain to the doubled task's ad
// reward, the user information that follows them, and what their replies store in NetData.
#include "app/boot/AppBoot.h"
#include "app/component/TimeComponent.h"
#include "app/play/AppPlayMgr.h"
#include "online/state/NetData.h"
#include "platform/device/Gyroscope.h"
#include "platform/engine/input/TouchGestures.h"
#include "tests/online/login/LoginFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::AppBoot;
using AppComponent::HTTPNetMgr;
using Sim::Fault;
using Sim::FaultKind;

App::NetData& Net() { return App::NetData::Instance(); }

std::string TouchText(const Engine::Vector3& v) { return HTTPNetMgr::TouchText(v.x, v.y, v.z); }

// A local stamp in milliseconds `ago` before now, as NetData keeps it.
std::string StampAgo(std::int64_t ago)
{
    // The stamp is plain decimal text of a signed 64-bit count. Time goes on between setting it
    // and building the request, so a stamp 3500 ms back gives a play time of 3500 or a little
    // more; the tests therefore compare with EXPECT_GE and not for equality.
    return std::to_string(static_cast<std::int64_t>(AppBoot::Time->GetLocalTimeStampMilliseconds()) - ago);
}

// Reads the leading decimal digits of a text. On a text without digits, or one too large for 64
// bits, from_chars leaves the value alone and -1 comes back, so an unset play time passed in as ""
// fails a "not less than" check instead of passing as 0. Trailing characters are not noticed:
// "12a" reads 12.
std::int64_t Decimal(const std::string& text)
{
    std::int64_t value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

class RedPacketRoadTest : public LoginTest {
protected:
    // Counts what a caller hears. Both actions capture `this`, so the object has to stay where it
    // is, and alive, for as long as the client may still call either of them.
    struct Calls {
        int success = 0;
        int fail = 0;
        int total() const { return success + fail; }
        HTTPNetMgr::Action Success()
        {
            return [this] { ++success; };
        }
        HTTPNetMgr::Action Fail()
        {
            return [this] { ++fail; };
        }
    };

    // Sends through `send` and steps until the caller heard; true when it heard a success.
    template <class Send>
    bool Run(Send send)
    {
        Calls calls;
        send(calls.Success(), calls.Fail());
        EXPECT_TRUE(StepUntil([&] { return calls.total() > 0; }, 200, 1.0f / 64));
        // The wait ends at the first call, so a total of 1 means that success and fail did not
        // both fire, and neither fired twice, up to that moment.
        EXPECT_EQ(calls.total(), 1);
        return calls.success == 1;
    }

    // Two touches recorded by the play manager, with the gyroscope on.
    static void RecordTwoTouches()
    {
        // The attitude is set before each tap because the play manager adds the current one as the
        // tap comes in. The sums are 0.25 + 0.5 = 0.75, -0.5 + 0.25 = -0.25 and 0.125 - 0.75 =
        // -0.625 for the gyroscope, and 120 + 15.5 = 135.5 and 340 + 0.25 = 340.25 for the screen.
        // All inputs are exact binary fractions, so the texts compare without rounding.
        Engine::Gyroscope::SetSupported(true);
        App::AppPlayMgr& play = App::AppPlayMgr::Instance();
        play.StartRecordNext10Click();
        Engine::Gyroscope::SetAttitude({0.25f, -0.5f, 0.125f, 1});
        play.HandleFingerTapRecord(Engine::Finger{0, {120, 340}});
        Engine::Gyroscope::SetAttitude({0.5f, 0.25f, -0.75f, 1});
        play.HandleFingerTapRecord(Engine::Finger{1, {15.5f, 0.25f}});
        play.EndRecordNext10Click();
    }

    void TearDown() override
    {
        // The gyroscope's state is static and would outlast the fixture: without the reset, the
        // next test would start with a supported sensor and the last attitude.
        Engine::Gyroscope::Reset();
        LoginTest::TearDown();
    }

    // The user information follows 0.5 s of game time after the reply, not before.
    void ExpectUserInfoHalfASecondLater(int before)
    {
        // The two steps bracket the half second: 0.375 s is still too early, and 0.375 + 0.25 =
        // 0.625 s is past it. `before` must be the count at a time when no earlier user
        // information request is still waiting, or the late one would be counted here.
        StepGameSeconds(0.375f);
        EXPECT_EQ(Requests("UserInfo"), before) << "the user information went out early";
        StepGameSeconds(0.25f);
        EXPECT_TRUE(StepUntilIdle());
        EXPECT_EQ(Requests("UserInfo"), before + 1);
    }
};

TEST_F(RedPacketRoadTest, ALevelPassRedPacketRunsFromItsTaskIdToItsEndWithTheSumsPlusOne)
{
    LogIn();
    RecordTwoTouches();
    const App::AppPlayMgr& play = App::AppPlayMgr::Instance();
    // Copies, not references: they are compared with the play manager's sums after the end has
    // gone out, and a reference would only compare a sum with itself.
    const Engine::Vector3 screen = play.RecordedTapPosition();
    const Engine::Vector3 gyroscope = play.RecordedTLYPosition();
    ASSERT_EQ(TouchText(screen), "135.5;340.25;0");
    ASSERT_EQ(TouchText(gyroscope), "0.75;-0.25;-0.625");

    ASSERT_TRUE(Run([&](auto s, auto f) { Client().SendGetTaskIdLevelPassRequest(s, f); }));
    EXPECT_EQ(Net().LevelPassPacketTaskId(), std::optional<std::string>("t-a_level_reward-1"));
    EXPECT_EQ(Net().LevelPassPacketTaskReward(), std::optional<std::string>("0.30"));
    ASSERT_TRUE(Run([&](auto s, auto f) { Client().SendGameStartLevelPassPacketRequest(s, f); }));
    // The start hands out a task of its own and overwrites the id from the query, so it is "-2"
    // and no longer "-1" that the end has to name. No level has been finished yet, hence the total
    // of 0.
    EXPECT_EQ(Net().LevelPassPacketTaskId(), std::optional<std::string>("t-a_level_reward-2"));
    EXPECT_EQ(Net().TotalLevelNum(), 0);

    // The end works out its play time from this stamp, so a readable one has to be in NetData
    // before the send; without it the request fails at once and never reaches the server.
    Net().SetLevelStartTimeStamp(StampAgo(3500));
    const int userInfo = Requests("UserInfo");
    ASSERT_TRUE(Run([&](auto s, auto f) { Client().SendGameEndLevelPassPacketRequest(s, f); }));
    // The caller heard at once; the user information is still to come.
    EXPECT_EQ(Requests("UserInfo"), userInfo);
    const Sim::JournalEntry end = Entries("GameEndLevelPassPacket").back();
    EXPECT_EQ(end.verdict, "ok");
    EXPECT_EQ(end.params.at("task_id"), "t-a_level_reward-2");
    // What the server decrypted is the sums plus one in every component...
    EXPECT_EQ(end.params.at("touch_screen"), "136.5;341.25;1");
    // One is added to each of the three sums: 0.75 becomes 1.75, -0.25 becomes 0.75 and -0.625
    // becomes 0.375. The screen's third component, which no touch ever fills, goes from 0 to 1 in
    // the same way.
    EXPECT_EQ(end.params.at("touch_gyroscope"), "1.75;0.75;0.375");
    // ...added to a copy: the play manager's sums are what it recorded.
    EXPECT_EQ(play.RecordedTapPosition(), screen);
    EXPECT_EQ(play.RecordedTLYPosition(), gyroscope);
    EXPECT_EQ(Client()._task_key_GameEndLevelPassPacket, std::optional<std::string>("a_level_reward"));
    EXPECT_EQ(Client()._task_id_GameEndLevelPassPacket, std::optional<std::string>("t-a_level_reward-2"));
    // The client keeps the play time it sent as text. Were it unset, the empty fallback would read
    // as -1 and fail here.
    EXPECT_GE(Decimal(Client()._play_time_GameEndLevelPassPacket.value_or("")), 3500);
    ExpectUserInfoHalfASecondLater(userInfo);

    // The level-pass ad reward names the same task.
    Net().SetRewardAdStartTimeStamp(StampAgo(30000));
    ASSERT_TRUE(Run([&](auto s, auto f) { Client().SendTaskLevelPassAdRewardRequest(s, f); }));
    const Sim::JournalEntry reward = Entries("TaskLevelPassAdReward").back();
    EXPECT_EQ(reward.verdict, "ok");
    EXPECT_EQ(reward.params.at("ad_master"), HTTPNetMgr::AdMasterName);
    EXPECT_EQ(reward.params.at("ad_space"), "level");
    EXPECT_EQ(reward.params.at("task_key"), "a_level_reward");
    EXPECT_EQ(reward.params.at("task_id"), "t-a_level_reward-2");
    EXPECT_EQ(reward.params.at("finish"), "1");
    // The ad reward counts from its own stamp, the start of the ad, and not from the level's: a
    // mix-up would give a figure near 3500 instead of at least 30000.
    EXPECT_GE(Decimal(reward.params.at("play_time")), 30000);
    // One more than before, because the user information that followed the end has already been
    // counted; the ad reward brings a second one after the same delay.
    ExpectUserInfoHalfASecondLater(userInfo + 1);

    // The next start counts the finish; with levels passed, the end's body names no task while its query still does.
    ASSERT_TRUE(Run([&](auto s, auto f) { Client().SendGameStartLevelPassPacketRequest(s, f); }));
    EXPECT_EQ(Net().TotalLevelNum(), 1);
    ASSERT_TRUE(Run([&](auto s, auto f) { Client().SendGameEndLevelPassPacketRequest(s, f); }));
    EXPECT_EQ(Client()._task_id_GameEndLevelPassPacket, std::optional<std::string>(""));
    EXPECT_EQ(Entries("GameEndLevelPassPacket").back().params.at("task_id"), "t-a_level_reward-3");
    // A full second takes the game past the half-second delay, so the last user information
    // request goes out and is answered before the simulator's journal is judged.
    StepGameSeconds(1);
    EXPECT_TRUE(StepUntilIdle());
    EXPECT_TRUE(sim->Clean()) << JournalText();
}

TEST_F(RedPacketRoadTest, TheRandomChainEndsWithTheDoubledTasksAdReward)
{
    LogIn();
    // The random chain needs no task id query first: the start's own reply brings both the id and
    // the reward.
    ASSERT_TRUE(Run([&](auto s, auto f) { Client().SendGameStartRandomPacketRequest(s, f); }));
    EXPECT_EQ(Net().RandomPacketTaskId(), std::optional<std::string>("t-a_random_red_packet-1"));
    EXPECT_EQ(Net().RandomPacketTaskReward(), std::optional<std::string>("0.20"));

    Net().SetLevelStartTimeStamp(StampAgo(1000));
    const int userInfo = Requests("UserInfo");
    ASSERT_TRUE(Run([&](auto s, auto f) { Client().SendGameEndRandomPacketRequest(s, f); }));
    const Sim::JournalEntry end = Entries("GameEndRandomPacket").back();
    EXPECT_EQ(end.verdict, "ok");
    EXPECT_EQ(end.params.at("task_id"), "t-a_random_red_packet-1");
    // No touches recorded, and the random end adds nothing: zero sums, still encrypted and sent.
    EXPECT_EQ(end.params.at("touch_screen"), "0;0;0");
    EXPECT_EQ(end.params.at("touch_gyroscope"), "0;0;0");
    ExpectUserInfoHalfASecondLater(userInfo);

    ASSERT_TRUE(Run([&](auto s, auto f) { Client().SendGetTaskIdRandomDoubleRequest(s, f); }));
    // The doubled task is asked for by naming the random task before it, so this query depends on
    // the id that the start stored; the order of the calls here cannot be changed.
    EXPECT_EQ(Entries("GetTaskIdRandomDouble").back().params.at("pre_task_id"), "t-a_random_red_packet-1");
    // The doubled task has its own id and reward in NetData, beside those of the plain random
    // task, and the ad reward below takes its id from here.
    EXPECT_EQ(Net().RandomDoublePacketTaskId(), std::optional<std::string>("t-a_random_red_packet_e-1"));
    EXPECT_EQ(Net().RandomDoublePacketTaskReward(), std::optional<std::string>("0.40"));

    Net().SetRewardAdStartTimeStamp(StampAgo(15000));
    ASSERT_TRUE(Run([&](auto s, auto f) { Client().SendTaskRandomAdRewardRequest(s, f); }));
    const Sim::JournalEntry reward = Entries("TaskRandomAdReward").back();
    EXPECT_EQ(reward.verdict, "ok");
    EXPECT_EQ(reward.params.at("ad_space"), "random");
    EXPECT_EQ(reward.params.at("task_key"), "a_random_red_packet_e");
    EXPECT_EQ(reward.params.at("task_id"), "t-a_random_red_packet_e-1");
    EXPECT_GE(Decimal(reward.params.at("play_time")), 15000);
    ExpectUserInfoHalfASecondLater(userInfo + 1);
    EXPECT_TRUE(sim->Clean()) << JournalText();
}

TEST_F(RedPacketRoadTest, AStartStampThatDoesNotReadFailsTheFamilyAtOnceAsOther)
{
    // Pointers to members let one loop drive all four requests. `playTime` is the client field
    // that a request would fill, and a value put there beforehand shows whether a failed one
    // touched it.
    struct Entry {
        const char* family;
        const char* path;
        const char* stamp;  // which NetData stamp the entry reads
        void (HTTPNetMgr::*send)(HTTPNetMgr::Action, HTTPNetMgr::Action);
        std::optional<std::string> HTTPNetMgr::*playTime;
    };
    const Entry entries[] = {
        {"GameEndLevelPassPacket", "/api/auth/game/play/end", "NetData.LevelStartTimeStamp",
         &HTTPNetMgr::SendGameEndLevelPassPacketRequest, &HTTPNetMgr::_play_time_GameEndLevelPassPacket},
        {"GameEndRandomPacket", "/api/auth/game/play/end", "NetData.LevelStartTimeStamp",
         &HTTPNetMgr::SendGameEndRandomPacketRequest, &HTTPNetMgr::_play_time_GameEndRandomPacket},
        {"TaskLevelPassAdReward", "/api/auth/ad/inspire/callback", "NetData.RewardAdStartTimeStamp",
         &HTTPNetMgr::SendTaskLevelPassAdRewardRequest, &HTTPNetMgr::_play_time_TaskLevelPassAdReward},
        {"TaskRandomAdReward", "/api/auth/ad/inspire/callback", "NetData.RewardAdStartTimeStamp",
         &HTTPNetMgr::SendTaskRandomAdRewardRequest, &HTTPNetMgr::_play_time_TaskRandomAdReward},
    };
    // Each stamp breaks the strict decimal reading in its own way: unset, empty, a trailing
    // letter, a fraction, a leading space, a plus sign, and twenty digits, which go past the
    // largest 64-bit value of nineteen. A lenient parser would take several of them, such as "12a"
    // as 12.
    const std::optional<std::string> stamps[] = {std::nullopt, "", "12a", "1.5", " 1000", "+1000", "99999999999999999999"};
    LogIn();
    for (const Entry& entry : entries) {
        for (const std::optional<std::string>& stamp : stamps) {
            SCOPED_TRACE(std::string(entry.family) + " with " + stamp.value_or("<unset>"));
            // Both stamps get the bad text, so the request fails whichever it reads; the log line
            // checked below then tells which of the two it was.
            Net().SetLevelStartTimeStamp(stamp);
            Net().SetRewardAdStartTimeStamp(stamp);
            Client().*entry.playTime = "kept";
            const std::size_t journal = sim->Journal().size();
            // A new recorder and new counters for each round, so that the count of 1 below speaks
            // of this send and not of the rounds before it.
            Quillborne::Testing::LogRecorder log;
            Calls calls;
            (Client().*entry.send)(calls.Success(), calls.Fail());
            // At once, before any frame: the fail action, nothing stored, nothing in flight.
            EXPECT_EQ(calls.fail, 1);
            EXPECT_EQ(calls.success, 0);
            EXPECT_EQ(Client().*entry.playTime, std::optional<std::string>("kept"));
            EXPECT_EQ(Client().PendingRequestCount(), 0);
            const std::string line = std::string("http ") + entry.family + " " + entry.path + ": Other (" + entry.stamp +
                                     " is not a decimal time stamp)";
            const std::vector<std::string> lines = log.Texts(Framework::LogLevel::Info);
            EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
            // Later frames must bring neither a second call to the caller nor a journal entry: the
            // failure was final and no request was left queued.
            StepGameSeconds(0.25f);
            EXPECT_EQ(calls.total(), 1);
            EXPECT_EQ(sim->Journal().size(), journal);
        }
    }
}

TEST_F(RedPacketRoadTest, AStartWithoutTaskInformationClearsTheTaskIdAndStillSucceeds)
{
    struct Case {
        const char* family;
        void (HTTPNetMgr::*send)(HTTPNetMgr::Action, HTTPNetMgr::Action);
        const std::optional<std::string>& (App::NetData::*id)() const;
        const std::optional<std::string>& (App::NetData::*reward)() const;
        int totalLevels;  // 3 from the reply for the level pass; the random start leaves it
    };
    const Case cases[] = {
        {"GameStartLevelPassPacket", &HTTPNetMgr::SendGameStartLevelPassPacketRequest, &App::NetData::LevelPassPacketTaskId,
         &App::NetData::LevelPassPacketTaskReward, 3},
        {"GameStartRandomPacket", &HTTPNetMgr::SendGameStartRandomPacketRequest, &App::NetData::RandomPacketTaskId,
         &App::NetData::RandomPacketTaskReward, 7},
    };
    LogIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        // Every value is set to a known old one before each case, so a cleared id, a kept reward
        // and an untouched total can be told apart. The total starts at 7 and the reply says 3, so
        // 3 means stored and 7 means left alone.
        Net().SetLevelPassTaskId("old-level");
        Net().SetLevelPassTaskReward("0.10");
        Net().SetRandomPacketTaskId("old-random");
        Net().SetRandomPacketTaskReward("0.10");
        Net().SetTotalLevelNum(7);
        sim->SetReplyData(c.family, R"({"daily_limit":false,"finish_times":3,"task_finish_info":null,"timestamp":0,)"
                                    R"("total_limit":false,"user_task_info":null})");
        ASSERT_TRUE(Run([&](auto s, auto f) { (Client().*c.send)(s, f); }));
        // The id goes because a request naming the old task would be about the wrong one, while
        // the reward text stays as it was; the call still counts as a success.
        EXPECT_EQ((Net().*c.id)(), std::nullopt);
        EXPECT_EQ((Net().*c.reward)(), std::optional<std::string>("0.10"));
        EXPECT_EQ(Net().TotalLevelNum(), c.totalLevels);
    }
}

TEST_F(RedPacketRoadTest, AStartOfStatus1000WithoutDataFailsAsAFailedResponse)
{
    LogIn();
    Net().SetLevelPassTaskId("old-level");
    // Only the data is null here and the status stays 1000, so this shows that the status alone
    // does not make a start succeed. It differs from data whose task information is null, which
    // does succeed.
    sim->SetReplyData("GameStartLevelPassPacket", "null");
    Quillborne::Testing::LogRecorder log;
    EXPECT_FALSE(Run([&](auto s, auto f) { Client().SendGameStartLevelPassPacketRequest(s, f); }));
    EXPECT_EQ(Net().LevelPassPacketTaskId(), std::nullopt);  // the fail hook ran
    const auto lines = log.Texts(Framework::LogLevel::Info);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "http GameStartLevelPassPacket /api/auth/game/play/start: ResponseFail (status 1000 without data)"),
              lines.end());
}

TEST_F(RedPacketRoadTest, AFailedTaskIdQueryClearsTheIdAndKeepsTheReward)
{
    struct Case {
        const char* family;
        void (HTTPNetMgr::*send)(HTTPNetMgr::Action, HTTPNetMgr::Action);
        const std::optional<std::string>& (App::NetData::*id)() const;
        const std::optional<std::string>& (App::NetData::*reward)() const;
    };
    const Case cases[] = {
        {"GetTaskIdLevelPass", &HTTPNetMgr::SendGetTaskIdLevelPassRequest, &App::NetData::LevelPassPacketTaskId,
         &App::NetData::LevelPassPacketTaskReward},
        {"GetTaskIdRandom", &HTTPNetMgr::SendGetTaskIdRandomRequest, &App::NetData::RandomPacketTaskId,
         &App::NetData::RandomPacketTaskReward},
        {"GetTaskIdRandomDouble", &HTTPNetMgr::SendGetTaskIdRandomDoubleRequest, &App::NetData::RandomDoublePacketTaskId,
         &App::NetData::RandomDoublePacketTaskReward},
    };
    // The three faults fail at different levels: a well-formed reply with a refusing status, an
    // HTTP error, and a body that cannot be read. All of them must end in the same stored state.
    const Fault faults[] = {{FaultKind::Status, 0, 1004}, {FaultKind::Http500}, {FaultKind::Garbage}};
    LogIn();
    for (const Fault& fault : faults) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.family) + " under " + std::string(Sim::FaultKindName(fault.kind)));
            // Faults stay set until cleared. The round before the doubled task leaves one on
            // GetTaskIdRandom, which the doubled task's preparation needs to succeed.
            sim->ClearFaults();
            // The doubled query names a random task, and the failed GetTaskIdRandom of the round
            // before has just cleared that id, so a new one is fetched first.
            if (std::string(c.family) == "GetTaskIdRandomDouble") {
                ASSERT_TRUE(Run([&](auto s, auto f) { Client().SendGetTaskIdRandomRequest(s, f); }));
            }
            ASSERT_TRUE(Run([&](auto s, auto f) { (Client().*c.send)(s, f); }));
            ASSERT_TRUE((Net().*c.id)().has_value());
            // A copy, since the getter returns a reference to the stored text; the check after the
            // failure would otherwise compare the reward with itself.
            const std::optional<std::string> reward = (Net().*c.reward)();
            ASSERT_TRUE(reward.has_value());
            // A new random task once more, so that the fault set below is the one thing that can
            // make the second doubled query fail.
            if (std::string(c.family) == "GetTaskIdRandomDouble") {
                ASSERT_TRUE(Run([&](auto s, auto f) { Client().SendGetTaskIdRandomRequest(s, f); }));
            }
            sim->SetFault(c.family, fault);
            EXPECT_FALSE(Run([&](auto s, auto f) { (Client().*c.send)(s, f); }));
            EXPECT_EQ((Net().*c.id)(), std::nullopt);
            EXPECT_EQ((Net().*c.reward)(), reward);
        }
    }
}

}  // namespace
}  // namespace Quillborne::Online::Testing
