// The start of the online services against the simulator: the version check, the login 0.1 s
// later on the game clock, one more attempt of each while the network is reachable, and the
// one message box when the login cannot be made.
#include "online/state/NetData.h"
#include "platform/engine/Application.h"
#include "platform/engine/ui/Graphic.h"
#include "tests/online/login/LoginFixture.h"
#include "ui/messages/MessageBox.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using Sim::Fault;
using Sim::FaultKind;

constexpr const char* CannotLoginBox = "网络错误|请尝试重启。";

struct StartCase {
    const char* name;
    bool reachable;
    FaultKind first;        // what the first login meets
    int faultedLogins;      // how many logins in a row meet it (-1: every one)
    FaultKind afterHold;    // with a held first login: what the next one meets
    int logins;             // login requests the server sees
    bool boxShown;
    bool loggedIn;
};

// Reachable: one more attempt after any failure, and the box only when it fails too.
// Unreachable: the box at once, never a second attempt.
const StartCase kStartCases[] = {
    {"ReachableOk", true, FaultKind::None, 0, FaultKind::None, 1, false, true},
    {"ReachableStatusThenOk", true, FaultKind::Status, 1, FaultKind::None, 2, false, true},
    {"ReachableStatusTwice", true, FaultKind::Status, 2, FaultKind::None, 2, true, false},
    {"ReachableHttp500ThenOk", true, FaultKind::Http500, 1, FaultKind::None, 2, false, true},
    {"ReachableHttp500Twice", true, FaultKind::Http500, 2, FaultKind::None, 2, true, false},
    {"ReachableGarbageThenOk", true, FaultKind::Garbage, 1, FaultKind::None, 2, false, true},
    {"ReachableGarbageTwice", true, FaultKind::Garbage, 2, FaultKind::None, 2, true, false},
    {"ReachableTimeOutThenOk", true, FaultKind::Hold, 1, FaultKind::None, 2, false, true},
    {"ReachableTimeOutTwice", true, FaultKind::Hold, 2, FaultKind::None, 2, true, false},
    {"ReachableTimeOutThenHttp500", true, FaultKind::Hold, 1, FaultKind::Http500, 2, true, false},
    {"ReachableTimeOutThenGarbage", true, FaultKind::Hold, 1, FaultKind::Garbage, 2, true, false},
    {"UnreachableOk", false, FaultKind::None, 0, FaultKind::None, 1, false, true},
    {"UnreachableStatus", false, FaultKind::Status, -1, FaultKind::None, 1, true, false},
    {"UnreachableHttp500", false, FaultKind::Http500, -1, FaultKind::None, 1, true, false},
    {"UnreachableGarbage", false, FaultKind::Garbage, -1, FaultKind::None, 1, true, false},
    {"UnreachableTimeOut", false, FaultKind::Hold, -1, FaultKind::None, 1, true, false},
};

// The row's name in the test's listing.
void PrintTo(const StartCase& row, std::ostream* out) { *out << row.name; }

class StartUpMatrixTest : public LoginTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUpMatrixTest, LoginRequestsAndBoxesFollowReachabilityAndTheFailures)
{
    const StartCase& row = GetParam();
    Engine::Application::SetInternetReachability(row.reachable ? Engine::NetworkReachability::ReachableViaCarrierDataNetwork
                                                               : Engine::NetworkReachability::NotReachable);
    if (row.first != FaultKind::None) sim->SetFault("LoginVisitor", Fault{row.first}, 0, row.faultedLogins);

    Client().Init();
    if (row.afterHold != FaultKind::None) {
        // The held first login has taken its fault: the next one meets another.
        ASSERT_TRUE(StepUntil([&] { return sim->HeldCount() == 1; }, 40));
        sim->SetFault("LoginVisitor", Fault{row.afterHold}, 1, 1);
    }
    // Past two time-outs of 5 s: whatever was going to happen has happened.
    StepSettled(12);
    sim->ReleaseHeld();
    ASSERT_TRUE(StepUntilIdle());
    StepSettled(1);

    EXPECT_EQ(Requests("LoginVisitor"), row.logins) << JournalText();
    const std::vector<std::string> expectedBoxes =
        row.boxShown ? std::vector<std::string>{CannotLoginBox} : std::vector<std::string>{};
    EXPECT_EQ(ShownBoxes(), expectedBoxes);
    if (row.boxShown && !Framework::UI::MessageBox::_showed.empty()) {
        const auto& box = Framework::UI::MessageBox::_showed.front();
        EXPECT_EQ(box->showType(), Framework::UI::MessageBoxShowStyle::Title_Content_Ok);
        EXPECT_EQ(box->okText()->text(), "确定");
        EXPECT_EQ(box->noText()->text(), "取消");
        EXPECT_FALSE(box->completed()) << "closing the box does nothing";
    }
    EXPECT_EQ(App::NetData::Instance().IsLogin(), row.loggedIn) << JournalText();
    EXPECT_EQ(LoginNode(), std::optional<bool>(row.loggedIn));
    // A reply that came after its request's time-out changes nothing.
    EXPECT_EQ(Requests("VersionCheck"), 1) << "the version check succeeded at once";
    EXPECT_TRUE(sim->Clean());
}

INSTANTIATE_TEST_SUITE_P(StartUp, StartUpMatrixTest, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

class StartUpTest : public LoginTest {};

TEST_F(StartUpTest, AVersionCheckFailingTwiceShowsNothingAndTheLoginStillGoesATenthOfASecondAfterInit)
{
    sim->SetFault("VersionCheck", Fault{FaultKind::Http500});
    // The login stays in flight until released, so the frame that sends it is seen.
    sim->SetFault("LoginVisitor", Fault{FaultKind::Hold}, 0, 1);
    Client().Init();
    // Frames of no game time: both version checks end while the login waits on the game clock.
    ASSERT_TRUE(StepUntil([&] { return Requests("VersionCheck") == 2 && Client().PendingRequestCount() == 0; }, 400, 0));
    (void)StepUntil([] { return false; }, 20, 0);
    EXPECT_EQ(Requests("VersionCheck"), 2) << "one retry, no more";
    EXPECT_EQ(Requests("LoginVisitor"), 0);

    Step(0.0625f);
    Step(0.03125f);
    EXPECT_EQ(Client().PendingRequestCount(), 0) << "no login before 0.1 s of game time";
    Step(0.03125f);
    EXPECT_EQ(Client().PendingRequestCount(), 1) << "the login goes once 0.1 s have passed";
    ASSERT_TRUE(WaitForJournal(3));
    sim->ReleaseHeld();
    ASSERT_TRUE(StepUntil([] { return App::NetData::Instance().IsLogin(); }, 100));
    StepGameSeconds(6);
    EXPECT_EQ(Requests("VersionCheck"), 2);
    EXPECT_EQ(Requests("LoginVisitor"), 1);
    EXPECT_TRUE(ShownBoxes().empty()) << "a failed version check is never shown";
}

TEST_F(StartUpTest, WhileUnreachableAFailedVersionCheckIsNotTriedAgain)
{
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    sim->SetFault("VersionCheck", Fault{FaultKind::Garbage});
    Client().Init();
    ASSERT_TRUE(StepUntil([] { return App::NetData::Instance().IsLogin(); }, 100));
    StepGameSeconds(6);
    EXPECT_EQ(Requests("VersionCheck"), 1);
    EXPECT_TRUE(ShownBoxes().empty());
}

}  // namespace
}  // namespace Quillborne::Online::Testing
