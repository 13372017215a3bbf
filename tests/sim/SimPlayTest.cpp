// The simulator's play side on its own: the task ids it issues per user and key, the doubled task
// that must follow the last random one, the ends and ad rewards that must name a task of the
// user, the touch texts it decrypts and checks, and the best rank it keeps per kind.
#include "SimTestClient.h"

#include "sim/SimDes.h"
#include "sim/SimPlay.h"

#include <string>
#include <vector>

namespace Quillborne::Sim::Testing {
namespace {

// Plays through task, end, ad-reward and rank requests and checks the reply, the journal and the
// state kept per user. The fixture logs in one device, and its helpers build a valid request, send
// it and unpack the data, so that a task id from one reply can go into the next request. A refusal
// shows as status 1004 in the reply, while the reason stands in the newest journal entry, so that
// entry must be read before another call is made. Encrypted makes the touch fields of the end
// requests; a failed encoding marks the test as failed but does not stop it.
std::string Encrypted(const std::string& plain)
{
    std::string field, why;
    EXPECT_TRUE(DesEncode(plain, kDesFieldKey, field, why)) << why;
    return field;
}

// GoogleTest builds a new fixture for each test, and the expected ids count on it: they start
// again at 1.
class SimPlayTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        openUid = Login("dev-1");
    }

    // A device other than "dev-1" is sent with otherUid, so a test must log that device in and
    // store its uid first; until then the uid is empty.
    SimRequest Request(const std::string& family, const std::string& device = "dev-1")
    {
        return ValidRequest(family, CommonParams(device, device == "dev-1" ? openUid : otherUid));
    }
    nlohmann::json Data(const SimRequest& request) { return ReplyOf(Call(request))["data"]; }
    // Some replies nest the id in user_task_info and others hold it directly, so both places are
    // tried. An object with neither gives an empty text, which fails the caller's comparison
    // instead of throwing.
    std::string TaskId(const std::string& family, const std::string& device = "dev-1")
    {
        const auto data = Data(Request(family, device));
        return data.contains("user_task_info") ? data["user_task_info"].value("task_id", std::string())
                                               : data.value("task_id", std::string());
    }
    // A play end of the kind naming `taskId`, with these plain touch texts.
    SimRequest End(const std::string& family, const std::string& taskId, const std::string& screen = "0;0;0",
                   const std::string& gyroscope = "0;0;0")
    {
        SimRequest request = Request(family);
        request.params["task_id"] = taskId;
        // The ordered form keeps the body's keys in their order when it is dumped again; the plain
        // json type would sort them.
        auto body = nlohmann::ordered_json::parse(request.body);
        // The query alone names the task; an empty id in the body is accepted beside it.
        body["task_id"] = "";
        body["touch_gyroscope"] = Encrypted(gyroscope);
        body["touch_screen"] = Encrypted(screen);
        request.body = body.dump();
        return request;
    }
    // Needs at least one journaled request, because back() on an empty journal is undefined.
    JournalEntry Last() const { return sim->Journal().back(); }

    // otherUid stays empty until a test logs in the second device.
    std::string openUid, otherUid;
};

TEST_F(SimPlayTest, TaskIdsCountFromOnePerUserAndKey)
{
    otherUid = Login("dev-2");
    EXPECT_EQ(TaskId("GetTaskIdLevelPass"), "t-a_level_reward-1");
    EXPECT_EQ(TaskId("GameStartLevelPassPacket"), "t-a_level_reward-2");  // the start opens a task of the same key
    EXPECT_EQ(TaskId("GameStartRandomPacket"), "t-a_random_red_packet-1");
    EXPECT_EQ(TaskId("GetTaskIdRandom"), "t-a_random_red_packet-2");
    EXPECT_EQ(TaskId("GetTaskIdLevelPass", "dev-2"), "t-a_level_reward-1");  // another user counts on its own
    // This opens the third level-pass task of the first user; here the rest of the reply matters,
    // and the reward is a text, not a number.
    const auto reward = Data(Request("GetTaskIdLevelPass"));
    EXPECT_EQ(reward["reward"], "0.30");
    EXPECT_EQ(reward["key"], "a_level_reward");
    EXPECT_TRUE(sim->Clean());
}

TEST_F(SimPlayTest, TheDoubledTaskMustFollowTheLastRandomTask)
{
    SimRequest doubled = Request("GetTaskIdRandomDouble");
    // With no random task issued, an empty id must not pass as equal to a last task that does not
    // exist.
    doubled.params["pre_task_id"] = "";
    const auto before = ReplyOf(Call(doubled));  // no random task yet
    EXPECT_EQ(before["status"], 1004);
    EXPECT_EQ(Last().verdict, "pre_task_id is not the user's last random task");
    EXPECT_TRUE(Last().violation);

    const std::string first = TaskId("GetTaskIdRandom");
    const std::string second = TaskId("GetTaskIdRandom");
    // The first id was valid until the second replaced it. Adding "0" turns "-2" into "-20", which
    // begins with the right id, so a comparison by prefix would let it through. The accepted id
    // comes last, after the refusals.
    for (const auto& [previous, status] : std::vector<std::pair<std::string, int>>{
             {first, 1004}, {"t-a_level_reward-1", 1004}, {second + "0", 1004}, {second, 1000}}) {
        SCOPED_TRACE(previous);
        doubled.params["pre_task_id"] = previous;
        const auto reply = ReplyOf(Call(doubled));
        EXPECT_EQ(reply["status"], status);
        EXPECT_EQ(Last().violation, status != 1000) << Last().verdict;
        if (status == 1000) {
            // The doubled task has a key of its own and so its own count. It is still 1 after four
            // refusals, so a refused request uses up no number.
            EXPECT_EQ(reply["data"]["task_id"], "t-a_random_red_packet_e-1");
        }
    }
}

TEST_F(SimPlayTest, AnEndNamesATaskOfTheUserAndCountsTheFinish)
{
    const std::string level = TaskId("GetTaskIdLevelPass");
    const std::string random = TaskId("GetTaskIdRandom");
    struct Case {
        const char* family;
        std::string taskId;
        bool ok;
    };
    // The refused ends run first, so the finish count checked afterwards also shows that they were
    // not counted.
    const Case cases[] = {
        {"GameEndLevelPassPacket", "", false},
        {"GameEndLevelPassPacket", "t-a_level_reward-9", false},  // never issued
        {"GameEndLevelPassPacket", random, false},                // a task of the other kind
        {"GameEndRandomPacket", level, false},
        {"GameEndLevelPassPacket", level, true},
        {"GameEndRandomPacket", random, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.taskId);
        const auto reply = ReplyOf(Call(End(c.family, c.taskId)));
        EXPECT_EQ(reply["status"], c.ok ? 1000 : 1004);
        EXPECT_EQ(Last().family, c.family);
        EXPECT_EQ(Last().violation, !c.ok) << Last().verdict;
    }
    // One level pass finished: the next start says so.
    EXPECT_EQ(Data(Request("GameStartLevelPassPacket"))["finish_times"], 1);
    // The body's task id may be empty or the query's, never another one.
    SimRequest other = End("GameEndLevelPassPacket", level);
    auto body = nlohmann::ordered_json::parse(other.body);
    // This is a real task of the same user, so the refusal can only come from the two ids being
    // different.
    body["task_id"] = random;
    other.body = body.dump();
    EXPECT_EQ(ReplyOf(Call(other))["status"], 1004);
    EXPECT_EQ(Last().verdict, "the body's task_id is not the query's");
}

TEST_F(SimPlayTest, TheJournalKeepsTheDecryptedTouchTextsAndRefusesOthers)
{
    const std::string level = TaskId("GetTaskIdLevelPass");
    // The two texts differ, so a mix-up of the fields would show in the journal.
    Call(End("GameEndLevelPassPacket", level, "1235.5;341;1", "1.5;0.75;1"));
    EXPECT_EQ(Last().verdict, "ok");
    EXPECT_EQ(Last().params.at("touch_screen"), "1235.5;341;1");
    EXPECT_EQ(Last().params.at("touch_gyroscope"), "1.5;0.75;1");

    SimRequest broken = End("GameEndLevelPassPacket", level);
    auto body = nlohmann::ordered_json::parse(broken.body);
    body["touch_screen"] = "MTIzNA==";  // Base64, but not of a cipher's hexadecimal
    broken.body = body.dump();
    EXPECT_EQ(ReplyOf(Call(broken))["status"], 1004);
    // Only the start of the reason is fixed here, since the cause of the failed decryption may
    // follow it.
    EXPECT_NE(Last().verdict.find("touch_screen does not decrypt"), std::string::npos) << Last().verdict;

    // These texts encrypt and decrypt without trouble, so it is their form that is refused: a
    // wrong count of parts, a decimal comma, a lower-case exponent, a leading space, letters or a
    // trailing zero. The screen text stays valid, so the verdict must name the gyroscope.
    for (const char* text : {"1;2", "1;2;3;4", "1,5;2;3", "1e-05;0;0", " 1;2;3", "x;y;z", "1.50;2;3"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReplyOf(Call(End("GameEndLevelPassPacket", level, "0;0;0", text)))["status"], 1004);
        EXPECT_EQ(Last().verdict, "touch_gyroscope is not three floats x;y;z");
    }
}

TEST(SimTouchTextTest, ThreeFloatsAsTheCLocalesSevenDigitGeneralFormRead)
{
    // Seven significant digits are the limit: 1234567 still stands in full, while a larger number
    // turns to an exponent, as in 1.234568E+07. The exponent has a sign and at least two digits,
    // and INF and NAN are upper-case.
    for (const char* good : {"0;0;0", "1234.5;-0.25;1", "1.234568E+07;1E-05;-3.402823E+38", "-0;INF;NAN", "1234567;0.1;100"}) {
        EXPECT_TRUE(IsTouchText(good)) << good;
    }
    // Each text breaks the form in one way, such as eight digits in 12345678, a needless zero in
    // 1.0, a one-digit exponent in 1E+7, or a missing leading zero in .5.
    for (const char* bad : {"", "0;0", "0;0;0;", ";0;0", "1.0;0;0", "12345678;0;0", "1.2345678;0;0", "1e+07;0;0",
                            "1E+7;0;0", "+1;0;0", "1,5;0;0", "inf;0;0", "01;0;0", "1.;0;0", ".5;0;0"}) {
        EXPECT_FALSE(IsTouchText(bad)) << bad;
    }
}

TEST_F(SimPlayTest, AdRewardsPairTheirSpaceKeyAndTask)
{
    const std::string level = TaskId("GetTaskIdLevelPass");
    const std::string random = TaskId("GetTaskIdRandom");
    SimRequest doubledQuery = Request("GetTaskIdRandomDouble");
    // The doubled task is only issued for the last random one, so the random task has to be opened
    // before it.
    doubledQuery.params["pre_task_id"] = random;
    const std::string doubled = Data(doubledQuery)["task_id"];

    struct Case {
        const char* family;
        const char* key;
        std::string value;
        const char* verdict;
    };
    // Each case changes one parameter of a request that would otherwise be accepted, so the
    // verdict can be traced to that parameter.
    const Case cases[] = {
        {"TaskLevelPassAdReward", "task_id", level, "ok"},
        {"TaskRandomAdReward", "task_id", doubled, "ok"},
        {"TaskLevelPassAdReward", "play_time", "-250", "ok"},  // a start stamp in the future
        {"TaskRandomAdReward", "task_id", random, "task_id is not a doubled random task of the user"},
        {"TaskLevelPassAdReward", "task_id", doubled, "task_id is not a level-pass task of the user"},
        {"TaskLevelPassAdReward", "task_key", "a_daily", "task_key of the ad reward is not a_level_reward"},
        {"TaskLevelPassAdReward", "ad_space", "random", "ad_space is not level"},
        {"TaskRandomAdReward", "task_key", "a_random_red_packet", "task_key of the ad reward is not a_random_red_packet_e"},
        {"TaskLevelPassAdReward", "play_time", "30.5", "play_time is not decimal milliseconds"},
        {"TaskLevelPassAdReward", "play_time", "", "play_time is not decimal milliseconds"},
        {"TaskLevelPassAdReward", "finish", "0", "finish is not 1"},
        {"TaskLevelPassAdReward", "ad_master", "", "ad_master is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.key + "=" + c.value);
        SimRequest request = Request(c.family);
        // The valid task id goes in first and the case's value after it; in the other order the
        // cases about task_id would be overwritten.
        request.params["task_id"] = std::string(c.family) == "TaskLevelPassAdReward" ? level : doubled;
        request.params[c.key] = c.value;
        const auto reply = ReplyOf(Call(request));
        EXPECT_EQ(Last().family, c.family);  // the space still tells the family
        EXPECT_EQ(Last().verdict, c.verdict);
        EXPECT_EQ(reply["status"], std::string(c.verdict) == "ok" ? 1000 : 1004);
    }
}

TEST_F(SimPlayTest, ARankUploadKeepsTheBestPerKindAndTheUserRankShowsIt)
{
    const auto upload = [&](const char* kind, int score, const char* timeType = nullptr) {
        SimRequest request = Request("GameRank");
        nlohmann::ordered_json body = nlohmann::ordered_json::parse(request.body);
        // A null pointer has to become a JSON null, keeping the key in the body; building a JSON
        // text from it would be undefined.
        body["rank_type"] = kind == nullptr ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(kind);
        body["score"] = score;
        body["time_type"] = timeType == nullptr ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(timeType);
        request.body = body.dump();
        return ReplyOf(Call(request));
    };
    auto first = upload("score", 420);
    EXPECT_EQ(first["data"]["new_record"], true);
    // The lower score changes nothing: 420 stays the best and comes back as last_score.
    auto lower = upload("score", 300);
    EXPECT_EQ(lower["data"]["new_record"], false);
    EXPECT_EQ(lower["data"]["last_score"], 420);
    // Kinds are kept apart, so 12 is not measured against the 420 of the score kind, and 15 then
    // beats 12.
    EXPECT_EQ(upload("level", 12)["data"]["current_score"], 12);
    EXPECT_EQ(upload("level", 15)["data"]["new_record"], true);
    EXPECT_EQ(upload("time", 95, "day;week;month;total")["status"], 1000);
    EXPECT_TRUE(sim->Clean());

    const auto rank = Data(Request("GameRankUser"));
    EXPECT_EQ(rank["user_name"], "游客100001");
    // Three kinds were uploaded but two are listed: the score first, then the level with its best
    // of 15. The time upload has no entry.
    ASSERT_EQ(rank["rank_list"].size(), 2u);
    EXPECT_EQ(rank["rank_list"][0]["rank_type"], "score");
    EXPECT_EQ(rank["rank_list"][0]["score"], 420);
    EXPECT_EQ(rank["rank_list"][0]["rank"], 1);
    EXPECT_EQ(rank["rank_list"][1]["score"], 15);

    // A kind the server does not rank is refused without blame; a time type on the wrong kind is a fault.
    EXPECT_EQ(upload(nullptr, 5)["status"], 1004);
    // The reply refuses, yet the journal blames nobody: status and verdict are separate results,
    // so both are checked.
    EXPECT_EQ(Last().verdict, "ok");
    // A text that names no kind is the client's fault, not a kind it chose not to rank.
    for (const char* kind : {"7", "Score", ""}) {
        // "Score" is refused because kinds are matched by exact case, and an empty text is not
        // treated like the null above.
        SCOPED_TRACE(kind);
        EXPECT_EQ(upload(kind, 5)["status"], 1004);
        EXPECT_EQ(Last().verdict, "rank_type is not a rank kind");
        EXPECT_TRUE(Last().violation);
    }
    EXPECT_EQ(upload("time", 5)["status"], 1004);
    EXPECT_EQ(Last().verdict, "time_type of a time upload is not day;week;month;total");
    EXPECT_EQ(upload("score", 5, "day;week;month;total")["status"], 1004);
    EXPECT_EQ(Last().verdict, "time_type is set for a kind other than time");
}

TEST_F(SimPlayTest, ARequestWhoseReplyIsLostChangesNothing)
{
    // The fault takes the first request for a task and no more, so the second one gets its reply.
    // That reply carries number 1, which shows that the lost request did not use it up.
    sim->SetFault("GetTaskIdLevelPass", Fault{FaultKind::DropConnection}, 1, 1);
    (void)Call(Request("GetTaskIdLevelPass"));
    EXPECT_EQ(TaskId("GetTaskIdLevelPass"), "t-a_level_reward-1");
    sim->SetFault("GameRank", Fault{FaultKind::DropConnection}, 1, 1);
    (void)Call(Request("GameRank"));
    // The list has a score entry even without an upload that counted, and its 0 shows that the
    // dropped one was not kept.
    EXPECT_EQ(Data(Request("GameRankUser"))["rank_list"][0]["score"], 0);
    // Nobody logged in on a device: refused, the state of the others untouched.
    EXPECT_EQ(ReplyOf(Call(ValidRequest("GetTaskIdRandom", CommonParams("dev-9", ""))))["status"], 1004);
}

}  // namespace
}  // namespace Quillborne::Sim::Testing
