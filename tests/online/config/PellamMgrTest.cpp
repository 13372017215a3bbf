// The remote configuration client against the simulator: the start of the online services,
// the items' replies and failures with the one retry, the time-out and a reply after it, the
// request address, the sign kept out of the log, and a signing secret of the wrong form.
#include "tests/online/config/PellamFixture.h"

#include "online/net/HTTPNetMgr.h"
#include "online/state/NetData.h"
#include "platform/engine/Time.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/NativeToolsClass.h"
#include "services/files/AppConfig.h"
#include "sim/SimSignature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::HTTPNetMgr;
using AppComponent::PellamMgr;
using Sim::Fault;
using Sim::FaultKind;

// The tests load configuration items from the in-process simulator and compare what it received
// with what the client did: the actions it ran, the switch it stored, the event it fired and the
// lines it logged. Transfers take real time while time-outs count game time, so the stepping
// helpers hold the game clock still until each transfer has ended or is held on purpose. A test
// sets its fault and a marker value for the switch before it loads, because both are judged by
// what the request changes. Held replies are released last, to see what a late one may still do.
constexpr std::string_view kAppStore = "APPSTORE_URL_CODE";
// The same string is the requested item, the simulator's key for faults and journal entries, and a
// part of the log lines, so the checks are built from it.
constexpr std::string_view kFullModule = "IsOpenFullModule";

// ErrorCount compares whole lines, so this text must equal the client's line byte for byte.
std::string FinalLine(std::string_view item) { return "Pellam:加载配置 " + std::string(item) + " 最终失败"; }

// What the caller of a load heard.
struct Heard {
    int successes = 0;
    std::vector<int> fails;  // the retried form's argument; -1 for the plain form's fail
    // Runs parallel to fails, but only the retried form fills it.
    std::vector<int> failFrames;
};

// The actions hold heard by reference, so it must outlive the request and its late reply. The
// failure argument is the attempt: 0 for the first, 1 for the final one. Any item other than
// kAppStore loads the switch.
void LoadWithRetry(std::string_view item, Heard& heard)
{
    PellamMgr::Action onSuccess = [&heard] { ++heard.successes; };
    PellamMgr::FailAction onFail = [&heard](int step) {
        heard.fails.push_back(step);
        heard.failFrames.push_back(Engine::Time::frameCount());
    };
    if (item == kAppStore) PellamMgr::Instance()->LoadPellam_AutoReconnect_APPSTORE_URL_CODE(onSuccess, onFail);
    else PellamMgr::Instance()->LoadPellam_AutoReconnect_IsOpenFullModule(onSuccess, onFail);
}

// The plain form does not retry and its failure has no argument, so -1 keeps it apart from the
// attempts 0 and 1. Here too heard must outlive the request.
void LoadOnce(Heard& heard)
{
    PellamMgr::Instance()->LoadPellam_IsOpenFullModule([&heard] { ++heard.successes; }, [&heard] { heard.fails.push_back(-1); });
}

// The switch before a test's requests: a failure sets 0, a success the reply's value.
constexpr int kUntouched = 7;

// Adds stepping in which game time moves only while no reply is on its way. With plain frames a
// slow machine could run into the 5 s time-out and turn an expected success into a failure.
class PellamFlowTest : public PellamTest {
protected:
    // Frames of no game time until the only transfers still running are the ones the simulator
    // holds, so game time never outruns a reply on its way.
    void Settle()
    {
        // The limit is in real time, so a transfer that never ends fails the test instead of
        // hanging it.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Held transfers count as running, so waiting for zero would last until the limit. With
        // one held and nothing else under way, 1 > 1 is false and the loop ends.
        while (Engine::WebRequest::RunningCount() > sim->HeldCount()) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "a transfer did not end";
            // Sleeps until a transfer moves, for at most 5 ms; the frame of length 0 then lets the
            // client take in what arrived.
            Engine::WebRequest::WaitForActivity(std::chrono::milliseconds(5));
            Step(0);
        }
    }
    // StepUntil with every frame settled first: on a loaded machine a reply may take longer
    // than a frame's wait, and the game clock must not reach a time-out meanwhile.
    bool StepSettledUntil(const std::function<bool()>& done, int maxFrames = 200, float dt = 0.125f)
    {
        // The defaults allow 200 frames of 0.125 s, which is 25 s of game time and enough for
        // several time-outs.
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            Settle();
            // An ASSERT leaves only the function it stands in, so a failure inside Settle has to
            // be looked for here.
            if (HasFatalFailure()) return false;
            Step(dt);
        }
        // The last step may have brought the result, so the condition is asked once more after the
        // loop.
        return done();
    }
    bool StepSettledUntilIdle()
    {
        return StepSettledUntil([] { return AppComponent::PellamMgr::Instance()->PendingRequestCount() == 0; });
    }
    void StepSettled(float seconds, float dt = 0.125f)
    {
        // The default step of 0.125 s is exact in binary, so the sum does not drift: 4.75 s takes
        // 38 frames and 11 s takes 88. A length that is no multiple of dt is rounded up to a whole
        // frame.
        for (float passed = 0; passed < seconds; passed += dt) {
            Settle();
            Step(dt);
        }
        // A request sent by the last step, such as a retry, still gets its reply here without game
        // time passing.
        Settle();
        Step(0);
    }
};

// ---- The start of the online services ----

struct StartRow {
    const char* name;
    FaultKind fault;  // on every request of both items
    int itemRequests;
    bool finalLines;
    int fullModule;
    int announcements;
    // The text after "pellam <item>: ", one entry per completed request.
    std::vector<std::string> outcomes;  // per item, in order
};

// GoogleTest finds this function by argument lookup and prints the row's name; otherwise it would
// dump the bytes of the struct.
void PrintTo(const StartRow& row, std::ostream* out) { *out << row.name; }

// The parameter interface is mixed in separately because the fixture already derives from
// ::testing::Test, and TestWithParam would bring in a second copy of that base.
class PellamStartTest : public PellamFlowTest, public ::testing::WithParamInterface<StartRow> {};

TEST_P(PellamStartTest, BothItemsGoOutTenMillisecondsApartAndTheServerClientStartsOnceTenMillisecondsLater)
{
    const StartRow& row = GetParam();
    if (row.fault != FaultKind::None) {
        sim->SetFault(std::string(kAppStore), Fault{row.fault});
        sim->SetFault(std::string(kFullModule), Fault{row.fault});
    }
    // The marker 7 is neither 0 nor 1, so a stored result cannot be mistaken for the old value.
    App::NetData::Instance().SetIsOpenFullModule(kUntouched);
    ASSERT_EQ(HTTPNetMgr::Existing(), nullptr);

    Config().InitPellamConfigs();
    // The first request goes out during the call; the rest waits on the real clock.
    EXPECT_NE(Config()._timer_APPSTORE_URL_CODE, 0);
    // A timer field of 0 means that the item has not been requested yet.
    EXPECT_EQ(Config()._timer_IsOpenFullModule, 0);
    // The steps add up to 5, 11, 16 and 22 ms. The second item goes out between 5 and 11 ms, and
    // the server client appears between 16 and 22 ms, so each wait is checked from both sides.
    Step(0.005f);
    EXPECT_EQ(Config()._timer_IsOpenFullModule, 0);
    Step(0.006f);
    EXPECT_NE(Config()._timer_IsOpenFullModule, 0);
    EXPECT_EQ(HTTPNetMgr::Existing(), nullptr);
    Step(0.005f);
    EXPECT_EQ(HTTPNetMgr::Existing(), nullptr);
    Step(0.006f);
    ASSERT_NE(HTTPNetMgr::Existing(), nullptr);
    // The client must have begun its version check, not merely exist.
    EXPECT_NE(HTTPNetMgr::Existing()->_timerVersionCheck, 0);

    // Both rows must reach the login: failed configuration items do not hold up the server client.
    ASSERT_TRUE(StepSettledUntil([] { return App::NetData::Instance().IsLogin(); }));
    ASSERT_TRUE(StepSettledUntilIdle());
    Step();

    for (const std::string_view item : {kAppStore, kFullModule}) {
        SCOPED_TRACE(std::string(item));
        EXPECT_EQ(Requests(item), row.itemRequests);
        EXPECT_EQ(ErrorCount(FinalLine(item)), row.finalLines ? 1 : 0);
        std::vector<std::string> outcomes;
        // The first ": " in a line follows the item, so "pellam IsOpenFullModule: ok" is cut down
        // to "ok".
        for (const std::string& line : LinesStartingWith("pellam " + std::string(item) + ": "))
            outcomes.push_back(line.substr(line.find(": ") + 2));
        EXPECT_EQ(outcomes, row.outcomes);
    }
    EXPECT_EQ(App::NetData::Instance().IsOpenFullModule(), row.fullModule);
    EXPECT_EQ(announcements, row.announcements);
    EXPECT_EQ(Requests("VersionCheck"), 1);
    EXPECT_EQ(Requests("LoginVisitor"), 1);
    EXPECT_TRUE(sim->Clean());
}

// A final failure stores 0 in the switch but fires no event, so the second row expects no
// announcement. Each item is then requested twice, once by its retry.
const StartRow kStartRows[] = {
    {"BothAnswer", FaultKind::None, 1, false, 1, 1, {"ok"}},
    {"BothFailTwice", FaultKind::Http500, 2, true, 0, 0, {"ResponseFail (HTTP 500)", "ResponseFail (HTTP 500)"}},
};
// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, PellamStartTest, ::testing::ValuesIn(kStartRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- One item with its retry ----

struct RetryRow {
    const char* name;
    std::string_view item;
    Fault fault;
    int faulted;  // requests in a row that meet it (-1: every one)
    bool reachable;
    // Counted by the simulator. Without network this is 1 although fails has two entries, because
    // the final failure is reported without a second request.
    int requests;
    std::vector<int> fails;
    int successes;
    bool finalLine;
    // Rows of kAppStore expect kUntouched here, since that item never writes the switch.
    int fullModule;
};

void PrintTo(const RetryRow& row, std::ostream* out) { *out << row.name; }

class PellamRetryTest : public PellamFlowTest, public ::testing::WithParamInterface<RetryRow> {};

TEST_P(PellamRetryTest, AFailureIsRetriedOnceWhileReachableAndTheFinalOneIsLogged)
{
    const RetryRow& row = GetParam();
    // The setting does not block the first request, which still reaches the simulator; it decides
    // only whether a failure is followed by a second one.
    Engine::Application::SetInternetReachability(row.reachable ? Engine::NetworkReachability::ReachableViaCarrierDataNetwork
                                                               : Engine::NetworkReachability::NotReachable);
    // With faulted at 1 only the first request meets the fault, and the retry gets the normal
    // answer.
    sim->SetFault(std::string(row.item), row.fault, 0, row.faulted);
    App::NetData::Instance().SetIsOpenFullModule(kUntouched);

    Heard heard;
    LoadWithRetry(row.item, heard);
    // Past two time-outs of 5 s: whatever was going to happen has happened.
    StepSettled(11);
    // Replies held past their time-out arrive now. The checks below therefore also show that a
    // late reply adds neither a success nor a failure.
    sim->ReleaseHeld();
    StepSettled(1);

    EXPECT_EQ(Requests(row.item), row.requests);
    EXPECT_EQ(heard.fails, row.fails);
    EXPECT_EQ(heard.successes, row.successes);
    EXPECT_EQ(ErrorCount(FinalLine(row.item)), row.finalLine ? 1 : 0);
    // Without network the final failure comes in the same frame as the first.
    if (!row.reachable && heard.failFrames.size() == 2) {
        EXPECT_EQ(heard.failFrames[0], heard.failFrames[1]);
    }
    EXPECT_EQ(App::NetData::Instance().IsOpenFullModule(), row.fullModule);
    // Only a success of the switch's item is announced; the other item succeeds without an event.
    EXPECT_EQ(announcements, row.successes > 0 && row.item == kFullModule ? 1 : 0);
    EXPECT_EQ(Config().PendingRequestCount(), 0);
    EXPECT_TRUE(sim->Clean());
}

// In StatusZeroThenOk the first reply fails, the caller hears 0 and the switch becomes 0; the
// retry succeeds, stores 1 and announces it, and no final line is logged. In StatusZeroTwice the
// retry fails as well, so the caller hears 0 and then 1, and the final line follows.
const RetryRow kRetryRows[] = {
    {"StatusZeroTwice", kFullModule, {FaultKind::Status, 0, 0}, -1, true, 2, {0, 1}, 0, true, 0},
    {"StatusZeroThenOk", kFullModule, {FaultKind::Status, 0, 0}, 1, true, 2, {0}, 1, false, 1},
    {"Http500ThenOk", kAppStore, {FaultKind::Http500}, 1, true, 2, {0}, 1, false, kUntouched},
    {"Http500Twice", kAppStore, {FaultKind::Http500}, -1, true, 2, {0, 1}, 0, true, kUntouched},
    {"Http500Unreachable", kFullModule, {FaultKind::Http500}, -1, false, 1, {0, 1}, 0, true, 0},
    {"StatusZeroUnreachable", kAppStore, {FaultKind::Status, 0, 0}, -1, false, 1, {0, 1}, 0, true, kUntouched},
    // A body that does not read, or no response at all: the time-out reports it 5 s later.
    {"GarbageTwice", kFullModule, {FaultKind::Garbage}, -1, true, 2, {0, 1}, 0, true, 0},
    {"WrongKindThenOk", kFullModule, {FaultKind::WrongKindJson}, 1, true, 2, {0}, 1, false, 1},
    {"DropConnectionUnreachable", kAppStore, {FaultKind::DropConnection}, -1, false, 1, {0, 1}, 0, true, kUntouched},
    {"TimeOutThenOk", kFullModule, {FaultKind::Hold}, 1, true, 2, {0}, 1, false, 1},
    {"TimeOutTwice", kAppStore, {FaultKind::Hold}, -1, true, 2, {0, 1}, 0, true, kUntouched},
};
INSTANTIATE_TEST_SUITE_P(Rows, PellamRetryTest, ::testing::ValuesIn(kRetryRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Replies ----

TEST_F(PellamFlowTest, ASuccessWhoseDataLacksTheSwitchStoresZeroAndStillAnnouncesIt)
{
    struct Row {
        const char* data;  // of the reply; "" the simulator's own
        int fullModule;
    };
    // Data without the member and null data are successes that store 0, not failures. Unknown
    // members are skipped, however deeply they nest.
    const Row rows[] = {
        {"{}", 0},
        {"null", 0},
        {R"({"IsOpenFullModule":1,"unknown":{"deep":[1,2,{"x":null}]}})", 1},
        {"", 1},
    };
    int expectedAnnouncements = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data);
        sim->SetReplyData(std::string(kFullModule), row.data);
        // Set again for each row, so that a 0 found afterwards was written by this reply and not
        // left by the one before.
        App::NetData::Instance().SetIsOpenFullModule(kUntouched);
        Heard heard;
        LoadOnce(heard);
        ASSERT_TRUE(StepSettledUntilIdle());
        Step();
        EXPECT_EQ(heard.successes, 1);
        EXPECT_TRUE(heard.fails.empty());
        EXPECT_EQ(App::NetData::Instance().IsOpenFullModule(), row.fullModule);
        // The fixture's counter runs on across the rows, so the expected count grows by one with
        // each.
        EXPECT_EQ(announcements, ++expectedAnnouncements);
    }
}

TEST_F(PellamFlowTest, TheTimeOutComesAfterFiveSecondsOfGameTimeAndALateReplyRunsOnlyTheHooks)
{
    sim->SetFault(std::string(kFullModule), Fault{FaultKind::Hold}, 0, 1);
    App::NetData::Instance().SetIsOpenFullModule(kUntouched);
    Heard heard;
    LoadOnce(heard);
    // Frames of length 0 bring the request to the simulator without using up any of its 5 s.
    ASSERT_TRUE(StepUntil([&] { return sim->HeldCount() == 1; }, 40, 0));

    // At 4.75 s the request is still waiting; the next half second takes it to 5.25 s, past the
    // time-out.
    StepSettled(4.75f);
    EXPECT_TRUE(heard.fails.empty());
    StepSettled(0.5f);
    ASSERT_EQ(heard.fails, (std::vector<int>{-1}));
    EXPECT_EQ(App::NetData::Instance().IsOpenFullModule(), 0);
    EXPECT_EQ(LinesStartingWith("pellam IsOpenFullModule: "), (std::vector<std::string>{"pellam IsOpenFullModule: TimeOut"}));
    EXPECT_EQ(Config().PendingRequestCount(), 0);
    // After the time-out the field holds -1, which differs from the 0 of an item never requested.
    EXPECT_EQ(Config()._timer_IsOpenFullModule, -1);

    // The reply still comes: the switch and the event follow it, the caller has had its answer.
    sim->ReleaseHeld();
    ASSERT_TRUE(StepUntil([&] { return LinesStartingWith("pellam IsOpenFullModule: late").size() == 1; }, 200, 0));
    Step();
    EXPECT_EQ(LinesStartingWith("pellam IsOpenFullModule: late"), (std::vector<std::string>{"pellam IsOpenFullModule: late reply, ok"}));
    // The time-out had stored 0. The late reply may replace it because no newer request has
    // completed since; the next test covers the other case.
    EXPECT_EQ(App::NetData::Instance().IsOpenFullModule(), 1);
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(heard.successes, 0);
    EXPECT_EQ(heard.fails, (std::vector<int>{-1}));
}

TEST_F(PellamFlowTest, ALateReplyNeverOverwritesANewerRequestsResultNorRunsItsActions)
{
    sim->SetFault(std::string(kFullModule), Fault{FaultKind::Hold}, 0, 1);
    Heard first;
    LoadOnce(first);
    ASSERT_TRUE(StepUntil([&] { return sim->HeldCount() == 1; }, 40, 0));
    // This passes the first request's time-out while its transfer stays held, so the caller has
    // its answer before the newer request starts.
    StepSettled(5.25f);
    ASSERT_EQ(first.fails, (std::vector<int>{-1}));

    // A newer request completes with status 0 while the first one's transfer still runs.
    sim->SetFault(std::string(kFullModule), Fault{FaultKind::Status, 0, 0}, 0, 1);
    Heard second;
    LoadOnce(second);
    // No game time passes in this wait, so the second failure comes from the reply with status 0
    // and not from a time-out.
    ASSERT_TRUE(StepUntil([&] { return !second.fails.empty(); }, 200, 0));
    EXPECT_EQ(App::NetData::Instance().IsOpenFullModule(), 0);

    sim->ReleaseHeld();
    ASSERT_TRUE(StepUntil([&] { return LinesStartingWith("pellam IsOpenFullModule: late").size() == 1; }, 200, 0));
    Step();
    EXPECT_EQ(LinesStartingWith("pellam IsOpenFullModule: late"),
              (std::vector<std::string>{"pellam IsOpenFullModule: late reply dropped (ok; a newer request completed)"}));
    // The dropped reply was a success, so a 1 here would mean that the older request had
    // overwritten the newer result.
    EXPECT_EQ(App::NetData::Instance().IsOpenFullModule(), 0);
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(first.successes + second.successes, 0);
    EXPECT_EQ(first.fails, (std::vector<int>{-1}));
    EXPECT_EQ(second.fails, (std::vector<int>{-1}));
}

TEST_F(PellamFlowTest, EachRequestKeepsThePairItWasSentWith)
{
    // The first request is held past the second one's reply: each caller hears its own request.
    sim->SetFault(std::string(kFullModule), Fault{FaultKind::Slow, 300}, 0, 1);
    Heard first, second;
    LoadOnce(first);
    // The delay applies to one request only, so the first must have reached the simulator before
    // the second is sent, or the wrong one could be slowed.
    ASSERT_TRUE(StepUntil([&] { return Requests(kFullModule) == 1; }, 200, 0));
    LoadOnce(second);
    ASSERT_TRUE(StepUntil([&] { return second.successes == 1; }, 400, 0));
    // If the client kept one pair of actions for all requests, the second reply would run the
    // wrong pair or leave one caller without an answer.
    EXPECT_EQ(first.successes, 0);
    ASSERT_TRUE(StepUntil([&] { return first.successes == 1; }, 400, 0));
    EXPECT_EQ(second.successes, 1);
    EXPECT_TRUE(first.fails.empty());
    EXPECT_TRUE(second.fails.empty());
}

// ---- The request ----

TEST_F(PellamFlowTest, TheAddressHasItsExactFormWithTheItemAndTheChannelEncoded)
{
    auto tools = Engine::NativeToolsClass::Registered();
    Engine::NativeToolsClass::Values values = tools->values();
    // Each of these characters would damage a query if left as it is: "&" would start a new
    // parameter, and "é" is two bytes in UTF-8, giving %C3%A9. The space must become %20, not a
    // plus sign.
    values.channel = "a&b c/é=?";
    tools->SetValues(values);
    const std::shared_ptr<Framework::AppConfig> config = Framework::AppConfig::Instance();
    const std::string versionCode = std::to_string(config ? config->VersionCode() : 0);
    // The sign as the service computes it, by an MD5 that is not the client's.
    const std::string sign = Sim::Md5UpperHex(std::string(kAppKey) + kRemoteConfigSign);
    const std::string host = sim->BaseUrl();

    EXPECT_EQ(PellamMgr::GetPellamUrl("IsOpenFullModule"),
              host + "/pellam/api/app/config/v2/12345678/base/prod/?item_key=IsOpenFullModule&sign=" + sign +
                  "&version_code=" + versionCode + "&channel=a%26b%20c%2F%C3%A9%3D%3F");
    // The item is encoded as well, but the sign stays the same, since it is made from the app key
    // and the secret alone.
    EXPECT_EQ(PellamMgr::GetPellamUrl("A B&C"),
              host + "/pellam/api/app/config/v2/12345678/base/prod/?item_key=A%20B%26C&sign=" + sign +
                  "&version_code=" + versionCode + "&channel=a%26b%20c%2F%C3%A9%3D%3F");

    // The simulator decodes the same values back and finds the request in order.
    Heard heard;
    LoadOnce(heard);
    ASSERT_TRUE(StepUntilConfigIdle());
    ASSERT_EQ(Requests(kFullModule), 1);
    const Sim::JournalEntry entry = Entries(kFullModule).front();
    EXPECT_EQ(entry.verdict, "ok");
    EXPECT_EQ(entry.method, "GET");
    EXPECT_EQ(entry.params.at("channel"), "a&b c/é=?");
    EXPECT_EQ(entry.params.at("item_key"), "IsOpenFullModule");
    EXPECT_EQ(entry.params.at("version_code"), versionCode);
    EXPECT_EQ(heard.successes, 1);
}

TEST_F(PellamFlowTest, NeitherTheSignNorTheSecretsReachTheLog)
{
    // One failed reply puts the failure and its retry into the log too, so those lines are
    // searched along with the successful ones.
    sim->SetFault(std::string(kFullModule), Fault{FaultKind::Http500}, 0, 1);
    Config().InitPellamConfigs();
    ASSERT_TRUE(StepSettledUntil([] { return App::NetData::Instance().IsLogin(); }));
    ASSERT_TRUE(StepSettledUntilIdle());

    const std::string sign = Sim::Md5UpperHex(std::string(kAppKey) + kRemoteConfigSign);
    const auto lines = log->Lines();
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        // The last two entries are pieces of the request address; they catch a logged address even
        // if its sign had been cut out.
        for (const std::string& secret : {sign, std::string(kRemoteConfigSign), std::string(kAppKey), std::string(kAppSecret),
                                          std::string("sign="), std::string("/pellam/api")})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << secret;
    }
    // One line per completion.
    std::vector<std::string> outcomes = LinesStartingWith("pellam ");
    // The two items may complete in either order, so the lines are sorted. Comparison is by byte,
    // which puts "ResponseFail" before "ok".
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"pellam APPSTORE_URL_CODE: ok", "pellam IsOpenFullModule: ResponseFail (HTTP 500)",
                                                  "pellam IsOpenFullModule: ok"}));
}

TEST_F(PellamFlowTest, ASigningSecretOfTheWrongFormFailsAtOnceWithoutARequestAndIsNeverLogged)
{
    const char* bad[] = {"",
                         "abcdefghijklmnopqrst0",     // 21
                         "abcdefghijklmnopqrst012",   // 23
                         "Abcdefghijklmnopqrst01",    // an upper-case letter
                         "abcdefghijklmnopqrst-1",    // a symbol
                         "abcdefghijklmnopqrs t01"};  // a space
    for (const char* value : bad) {
        SCOPED_TRACE(value);
        UseServer(sim->BaseUrl(), {{"RemoteConfigSign", value}});
        // Cleared for each value, so that the counts of one final line and two naming lines hold
        // for this value alone.
        log->Clear();
        App::NetData::Instance().SetIsOpenFullModule(kUntouched);
        Heard heard;
        // The network is reachable here, yet the retry fails as immediately as the first attempt:
        // no frame is stepped between this call and the checks.
        LoadWithRetry(kFullModule, heard);
        // Both attempts failed inside the call.
        EXPECT_EQ(heard.fails, (std::vector<int>{0, 1}));
        EXPECT_EQ(ErrorCount(FinalLine(kFullModule)), 1);
        EXPECT_EQ(App::NetData::Instance().IsOpenFullModule(), 0);
        int named = 0;
        for (const std::string& line : log->Errors()) named += line.find("RemoteConfigSign") != std::string::npos ? 1 : 0;
        EXPECT_EQ(named, 2);  // one per attempt
        // An empty string is found in every line, so the search would fail for it without meaning
        // anything.
        if (*value != '\0') {
            for (const auto& line : log->Lines()) EXPECT_EQ(line.text.find(value), std::string::npos) << line.text;
        }
        EXPECT_EQ(Config().PendingRequestCount(), 0);
    }
    // A request put off to a later frame would show up in the journal during this second.
    StepGameSeconds(1);
    EXPECT_EQ(Requests(kFullModule), 0);
}

TEST(PellamSignForm, OnlyTwentyTwoLowerCaseLettersAndDigitsPass)
{
    struct Row {
        const char* sign;
        bool valid;
    };
    // The last row has the right length in bytes, 20 letters and the two bytes of "é", so it fails
    // on its characters. Digits alone or letters alone are enough to pass.
    const Row rows[] = {{"abcdefghijklmnopqrst01", true}, {"0123456789012345678901", true}, {"zzzzzzzzzzzzzzzzzzzzzz", true},
                        {"", false},  {"abcdefghijklmnopqrst0", false}, {"abcdefghijklmnopqrst012", false},
                        {"abcdefghijklmnopqrsT01", false}, {"abcdefghijklmnopqrst_1", false},
                        {"abcdefghijklmnopqrst\xc3\xa9", false}};
    for (const Row& row : rows) EXPECT_EQ(PellamMgr::IsPellamSignForm(row.sign), row.valid) << row.sign;
}

}  // namespace
}  // namespace Quillborne::Online::Testing
