// The steps of a successful visitor login in their order (the ids into the online state, the
// data node, the settings, the flag, the rank request, the analytics login that reads the new
// "uid", the three follow-ups on the game clock, the to-do list, then the caller's action), and
// what a failed login clears and keeps.
#include "app/component/DataNodeComponent.h"
#include "app/component/DataRecordComponent.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/variable/Variable.h"
#include "online/state/NetData.h"
#include "platform/reflect/TypeName.h"
#include "services/analytics/DataAnalyzeAdapterBase.h"
#include "services/analytics/DataAnalyzeManager.h"
#include "services/analytics/SDKConfigAdapter.h"
#include "tests/online/login/LoginFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::AppBoot;
using Sim::Fault;
using Sim::FaultKind;

std::vector<std::string> g_heard;

// What the login has written so far, as one line.
std::string Snapshot(const std::string& who)
{
    const App::NetData& net = App::NetData::Instance();
    const std::optional<bool> node = LoginNode();
    return who + " uid=" + AppBoot::DataRecord->GetString("uid") + " open_uid=" + AppBoot::DataRecord->GetString("open_uid") +
           " client=" + AppComponent::HTTPNetMgr::Instance()->GetOpenUid() + " login=" + (net.IsLogin() ? "1" : "0") +
           " node=" + (node ? (*node ? "1" : "0") : "unset");
}

// An analytics adapter that notes what the login has written when it hears Login.
class LoginProbeAdapter final : public Framework::DataAnalyze::DataAnalyzeAdapterBase {
public:
    void Login() override { g_heard.push_back(Snapshot("analytics")); }
};

class LoginProbeConfig final : public Framework::SDKConfigAdapter {
public:
    std::string AdapterFullName() const override { return Engine::Reflect::FullName<LoginProbeAdapter>(); }
};

class LoginStepsTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        if (HasFatalFailure()) return;
        g_heard.clear();
        Framework::DataAnalyze::DataAnalyzeManager::RegisterAdapterType<LoginProbeAdapter>();
        auto* analytics = dynamic_cast<Framework::DataAnalyze::DataAnalyzeManager*>(
            Framework::FrameworkBoot::GetModule<Framework::DataAnalyze::IDataAnalyzeManager>());
        ASSERT_NE(analytics, nullptr);
        analytics->RegistAdapters(LoginProbeConfig());
        ASSERT_EQ(analytics->Adapters().size(), 1u);
    }
};

TEST_F(LoginStepsTest, TheStepsRunInOrderAndTheAnalyticsLoginSeesTheNewUid)
{
    EXPECT_EQ(Snapshot("before"), "before uid= open_uid= client= login=0 node=unset");
    // The follow-ups stay in flight, so each shows the frame that sent it.
    for (const char* family : {"GameRankUser", "UserInfo", "WithdrawAccountInfo", "WithdrawProducts"})
        sim->SetFault(family, Fault{FaultKind::Hold});
    Client().ExecuteLoginTodoAction([] { g_heard.push_back(Snapshot("to-do")); });
    Client().SendLoginVisitorRequest([] { g_heard.push_back("success action"); }, [] { g_heard.push_back("fail action"); });
    constexpr float dt = 1.0f / 32;
    ASSERT_TRUE(StepUntil([] { return App::NetData::Instance().IsLogin(); }, 200, dt));

    const App::NetData& net = App::NetData::Instance();
    ASSERT_TRUE(net.OpenUid().has_value());
    const std::string openUid = *net.OpenUid();
    const std::string uid = std::to_string(net.Uid());
    EXPECT_FALSE(openUid.empty());
    EXPECT_NE(net.Uid(), 0);
    EXPECT_FALSE(net.NickName().value_or("").empty());
    const std::string written = " uid=" + uid + " open_uid=" + openUid + " client=" + openUid + " login=1 node=1";
    EXPECT_EQ(g_heard, (std::vector<std::string>{"analytics" + written, "to-do" + written, "success action"}));

    // The rank request went at once, in language "cn", with the new open_uid.
    EXPECT_EQ(Client().PendingRequestCount(), 1);
    ASSERT_TRUE(WaitForJournal(2));
    const Sim::JournalEntry rank = sim->Journal()[1];
    EXPECT_EQ(rank.family, "GameRankUser");
    EXPECT_EQ(rank.params.at("language"), "cn");
    EXPECT_EQ(rank.params.at("open_uid"), openUid);

    // The follow-ups: when each went, counted in game time from the login's frame.
    struct Sent {
        std::string family;
        float after;
    };
    std::vector<Sent> sent;
    int pending = Client().PendingRequestCount();
    std::size_t seen = 2;
    for (float elapsed = 0; elapsed < 1.0f;) {
        Step(dt);
        elapsed += dt;
        for (const int now = Client().PendingRequestCount(); pending < now; ++pending) {
            ASSERT_TRUE(WaitForJournal(++seen));
            sent.push_back({sim->Journal()[seen - 1].family, elapsed});
        }
    }
    const std::vector<Sent> expected = {{"UserInfo", 0.2f}, {"WithdrawAccountInfo", 0.3f}, {"WithdrawProducts", 0.4f}};
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sent[i].family, expected[i].family);
        EXPECT_LE(std::abs(sent[i].after - expected[i].after), dt + 1e-4f) << sent[i].family << " went after " << sent[i].after;
    }
    const std::vector<Sim::JournalEntry> products = Entries("WithdrawProducts");
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].params.at("product_type"), "wxpay");
    for (const Sim::JournalEntry& entry : sim->Journal()) {
        if (entry.family != "LoginVisitor") {
            EXPECT_EQ(entry.params.at("open_uid"), openUid) << entry.family;
        }
    }

    sim->ReleaseHeld();
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(g_heard.size(), 3u) << "the follow-ups have no actions of the caller";
    EXPECT_TRUE(sim->Clean());
}

TEST_F(LoginStepsTest, AFailedLoginClearsTheFlagsAndKeepsTheIdsAndSettingsOfTheLastSuccess)
{
    const Fault failures[] = {Fault{FaultKind::Status, 0, 1004}, Fault{FaultKind::Http500}, Fault{FaultKind::Hold}};
    for (const Fault& failure : failures) {
        SCOPED_TRACE(std::string(Sim::FaultKindName(failure.kind)));
        LogIn();
        const std::string openUid = Client().GetOpenUid();
        const std::string uid = AppBoot::DataRecord->GetString("uid");
        ASSERT_FALSE(openUid.empty());
        ASSERT_EQ(LoginNode(), std::optional<bool>(true));

        sim->SetFault("LoginVisitor", failure, 0, 1);
        int failed = 0;
        Client().SendLoginVisitorRequest(nullptr, [&] { ++failed; });
        ASSERT_TRUE(StepUntil([&] { return failed > 0; }, 100));
        EXPECT_FALSE(App::NetData::Instance().IsLogin());
        EXPECT_EQ(LoginNode(), std::optional<bool>(false));
        EXPECT_EQ(Client().GetOpenUid(), openUid);
        EXPECT_EQ(App::NetData::Instance().OpenUid(), std::optional<std::string>(openUid));
        EXPECT_EQ(AppBoot::DataRecord->GetString("open_uid"), openUid);
        EXPECT_EQ(AppBoot::DataRecord->GetString("uid"), uid);

        // Later requests still carry the open_uid of the last success.
        Client().ImmediatlyRefreshUserInfoDataFromNet();
        ASSERT_TRUE(StepUntilIdle());
        EXPECT_EQ(Entries("UserInfo").back().params.at("open_uid"), openUid);
        sim->ReleaseHeld();
        ASSERT_TRUE(StepUntilIdle());
        EXPECT_EQ(failed, 1) << "a late reply completes nothing";
    }
    EXPECT_TRUE(sim->Clean());
}

}  // namespace
}  // namespace Quillborne::Online::Testing
