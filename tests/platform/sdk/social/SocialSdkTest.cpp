// The social SDK stand-in: requests take rising ids and are recorded in order, the stored
// authorisation data is what the test scripted for the platform, each fire reaches its own
// handler with its arguments (or reports that none is set), and calls and fires may come from
// several threads at once.
#include "platform/sdk/social/SocialPolicy.h"
#include "platform/sdk/social/SocialSdk.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

class SocialSdkTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the next line already uses world().
        EngineTest::SetUp();
        SceneObject* holder = world().CreateObject("ShareMgr");
        sdk = holder->AddComponent<SocialSdk>();
        policy = holder->AddComponent<SocialPolicy>();
    }

    // Plain pointers to components on the holder object. The fixture does not delete them, and
    // SetUp assigns them anew for each test.
    SocialSdk* sdk = nullptr;
    SocialPolicy* policy = nullptr;
};

TEST_F(SocialSdkTest, RequestsTakeRisingIdsAndAreRecordedInOrder)
{
    SocialShareContent card{"title", "text", "https://h5.example/i", "https://img.example/c.png", "title",
                            SocialContentType::WebPage};
    EXPECT_EQ(sdk->Authorize(SocialPlatform::MessengerChat), 1);
    EXPECT_EQ(sdk->GetUserInfo(SocialPlatform::MessengerChat), 2);
    // Reading stored data is recorded but takes no id, so the Share after it gets 3 and not 4.
    EXPECT_TRUE(sdk->GetAuthInfo(SocialPlatform::MessengerChat).empty());
    EXPECT_EQ(sdk->Share(SocialPlatform::MessengerChat, card), 3);
    // A request for the platform None is not refused; it takes an id and is recorded like the
    // others.
    EXPECT_EQ(sdk->GetUserInfo(SocialPlatform::None), 4);

    const auto calls = sdk->Calls();
    // The loop below indexes two lists of five entries, so a different number of calls must stop
    // the test here.
    ASSERT_EQ(calls.size(), 5u);
    const std::vector<std::string> operations{"Authorize", "GetUserInfo", "GetAuthInfo", "Share", "GetUserInfo"};
    const std::vector<int> ids{1, 2, 0, 3, 4};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].operation, operations[i]) << i;
        EXPECT_EQ(calls[i].reqId, ids[i]) << i;
        // Only the share, at index 3, carries content. The check on the card below dereferences
        // that optional.
        EXPECT_EQ(calls[i].content.has_value(), i == 3) << i;
    }
    EXPECT_EQ(calls[0].platform, SocialPlatform::MessengerChat);
    EXPECT_EQ(calls[4].platform, SocialPlatform::None);
    EXPECT_EQ(*calls[3].content, card);

    sdk->ClearCalls();
    EXPECT_TRUE(sdk->Calls().empty());
    EXPECT_EQ(sdk->Authorize(SocialPlatform::MessengerChat), 5) << "clearing the record keeps the ids rising";
}

TEST_F(SocialSdkTest, StoredAuthorisationDataIsWhatTheTestScriptedForThatPlatform)
{
    const SocialTable table{{"access_token", "tok"}, {"openid", "o-1"}};
    // No platform is named, and the data turns up under MessengerChat while None stays empty.
    sdk->SetAuthInfo(table);
    EXPECT_EQ(sdk->GetAuthInfo(SocialPlatform::MessengerChat), table);
    EXPECT_TRUE(sdk->GetAuthInfo(SocialPlatform::None).empty());
    // The new table replaces the old one whole: "access_token" is gone afterwards and not merged
    // in.
    sdk->SetAuthInfo({{"openid", "o-2"}});
    EXPECT_EQ(sdk->GetAuthInfo(SocialPlatform::MessengerChat), (SocialTable{{"openid", "o-2"}}));
}

TEST_F(SocialSdkTest, EachFireReachesItsOwnHandlerWithItsArguments)
{
    struct Heard {
        std::string handler;
        int reqId;
        SocialResponseState state;
        SocialPlatform platform;
        SocialTable result;
    };
    std::vector<Heard> heard;
    // Makes one handler per name. The name is copied into the handler because the parameter ends
    // with this call, while heard is captured by reference so that all three write to one list.
    const auto record = [&](std::string name) {
        return [&heard, name](int id, SocialResponseState state, SocialPlatform platform, const SocialTable& result) {
            heard.push_back({name, id, state, platform, result});
        };
    };
    // The return value tells whether a handler was there to receive the result.
    EXPECT_FALSE(sdk->FireAuthResult(1, SocialResponseState::Success)) << "no handler yet";
    EXPECT_FALSE(sdk->HasAuthResultHandler());
    sdk->SetAuthResultHandler(record("auth"));
    sdk->SetUserInfoResultHandler(record("user"));
    sdk->SetShareResultHandler(record("share"));
    EXPECT_TRUE(sdk->HasAuthResultHandler() && sdk->HasUserInfoResultHandler() && sdk->HasShareResultHandler());

    const SocialTable info{{"nickname", "Ann"}};
    // The platform is left out here and arrives as MessengerChat, which is checked below.
    EXPECT_TRUE(sdk->FireAuthResult(7, SocialResponseState::Cancel));
    EXPECT_TRUE(sdk->FireUserInfoResult(-3, SocialResponseState::Success, SocialPlatform::MessengerChat, info));
    EXPECT_TRUE(sdk->FireShareResult(2, SocialResponseState::BeginUpload, SocialPlatform::None));
    // Three fires leave three entries, so none reached a second handler.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].handler, "auth");
    EXPECT_EQ(heard[0].reqId, 7);
    EXPECT_EQ(heard[0].state, SocialResponseState::Cancel);
    EXPECT_EQ(heard[0].platform, SocialPlatform::MessengerChat);
    EXPECT_EQ(heard[1].handler, "user");
    EXPECT_EQ(heard[1].reqId, -3) << "ids never handed out pass unchanged";
    EXPECT_EQ(heard[1].result, info);
    EXPECT_EQ(heard[2].handler, "share");
    EXPECT_EQ(heard[2].state, SocialResponseState::BeginUpload);
    EXPECT_EQ(heard[2].platform, SocialPlatform::None);
}

TEST_F(SocialSdkTest, AHandlerMayMakeANewRequestAndReplaceItselfWhileItRuns)
{
    int runs = 0;
    // The handler calls back into the SDK and clears its own slot while running. This needs the
    // fire to keep the running handler alive and to hold no lock that would block these calls.
    sdk->SetAuthResultHandler([&](int, SocialResponseState, SocialPlatform, const SocialTable&) {
        ++runs;
        (void)sdk->Authorize(SocialPlatform::MessengerChat);
        sdk->SetAuthResultHandler(nullptr);
    });
    EXPECT_TRUE(sdk->FireAuthResult(1, SocialResponseState::Fail));
    // The slot is empty after the first run, so the same fire now finds no handler.
    EXPECT_FALSE(sdk->FireAuthResult(1, SocialResponseState::Fail));
    EXPECT_EQ(runs, 1);
    // Only the Authorize made inside the handler is recorded; fires and handler changes leave no
    // entry.
    EXPECT_EQ(sdk->Calls().size(), 1u);
}

TEST_F(SocialSdkTest, ThePolicyComponentRecordsEachGrantInOrder)
{
    policy->SubmitPolicyGrant(true);
    policy->SubmitPolicyGrant(false);
    policy->SubmitPolicyGrant(false);
    EXPECT_EQ(policy->Grants(), (std::vector<bool>{true, false, false}));
}

// Adds nothing to the fixture but gives the thread test its own suite name, so it can be selected
// or left out by filter.
class SocialSdkThreads : public SocialSdkTest {};

TEST_F(SocialSdkThreads, CallsAndFiresFromSeveralThreadsAreEachRecordedOnceWithDistinctIds)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    // Atomic because the handler can run on several firing threads at the same time.
    std::atomic<int> fired{0};
    sdk->SetUserInfoResultHandler([&](int, SocialResponseState, SocialPlatform, const SocialTable&) { ++fired; });
    std::vector<std::thread> workers;
    for (int w = 0; w < kThreads; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                // Each worker fires with the id it has just received, so requests and fires from
                // different threads interleave freely. Copying the record in the same loop makes
                // reads compete with the writes.
                const int id = sdk->GetUserInfo(SocialPlatform::MessengerChat);
                (void)sdk->FireUserInfoResult(id, SocialResponseState::Success);
                policy->SubmitPolicyGrant(i % 2 == 0);
                (void)sdk->Calls();
            }
        });
    }
    // Joining first makes the totals final: 4 threads times 200 rounds give 800 fires, grants and
    // recorded requests.
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(fired.load(), kThreads * kPerThread);
    EXPECT_EQ(policy->Grants().size(), static_cast<std::size_t>(kThreads * kPerThread));
    const auto calls = sdk->Calls();
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(kThreads * kPerThread));
    // The id is taken and the call recorded under one lock: the record is in id order, no gaps.
    for (std::size_t i = 0; i < calls.size(); ++i) ASSERT_EQ(calls[i].reqId, static_cast<int>(i + 1)) << i;
}

}  // namespace
}  // namespace Engine
