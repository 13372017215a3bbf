// The messenger login and invite sharing: the manager adopts the scene's object and sets the
// SDK's handlers; each result runs the action of the caller's latest request for its state once
// (a user-information result of an older request is dropped); the invite card's content is
// exact; without the SDK's components one error is logged and the calls do nothing; results from
// another thread run on the main thread; the access token never reaches the log.
#include "online/share/ShareMgr.h"

#include "kernel/singleton/SingletonHolder.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdk/social/SocialPolicy.h"
#include "platform/sdk/social/SocialSdk.h"
#include "tests/online/OnlineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::ShareMgr;
using Engine::SocialPlatform;
using State = Engine::SocialResponseState;

// Puts ShareMgr on a scene object together with the SDK and policy components, then plays the
// SDK's part: a test makes a request, fires a result and checks which actions ran. Actions made by
// Say add a word to heard, so it shows both the order and the number of runs. Results fired on the
// main thread run their actions at once; those from other threads wait for StepFrames. The manager
// must exist before a result is fired, as it is the one that sets the SDK's handlers.
class ShareMgrTest : public OnlineTest {
protected:
    static Engine::SceneObject* Holder()
    {
        // Uses the manager's own path, so components added here sit on the same object that
        // ShareMgr::Instance joins.
        return Framework::SingletonHolder::FindSceneObject(ShareMgr::SingletonPath.AbsolutePath(), true, true);
    }

    // The object as a loaded scene brings it: its components are added while it is inactive,
    // the manager first, then it wakes.
    ShareMgr* LoadHolder(bool withSdk = true, bool withPolicy = true)
    {
        Engine::SceneObject* holder = Holder();
        // Must come before the first AddComponent, or the manager could wake while the SDK and the
        // policy are still missing.
        holder->SetActive(false);
        auto* manager = holder->AddComponent<ShareMgr>();
        if (withSdk) sdk = holder->AddComponent<Engine::SocialSdk>();
        if (withPolicy) policy = holder->AddComponent<Engine::SocialPolicy>();
        holder->SetActive(true);
        return manager;
    }

    // The word is copied into the action, because the action is kept by the manager and may run
    // many times after this call. The fixture is held by pointer, so an action must not run once
    // the test is over.
    std::function<void()> Say(std::string what)
    {
        return [this, what] { heard.push_back(what); };
    }

    // Borrowed from the scene object and left dangling when that object is destroyed, so a test
    // that destroys it sets sdk and policy back to null. Null also marks a component that was left
    // out.
    Engine::SocialSdk* sdk = nullptr;
    Engine::SocialPolicy* policy = nullptr;
    // Has no lock: an action that ran on another thread would race with the test's reads.
    std::vector<std::string> heard;
};

std::vector<std::string> Operations(const Engine::SocialSdk& sdk)
{
    std::vector<std::string> operations;
    for (const auto& call : sdk.Calls()) operations.push_back(call.operation);
    return operations;
}

TEST_F(ShareMgrTest, TheSceneObjectsManagerRegistersAtOnceAndSetsTheSdksThreeHandlers)
{
    Quillborne::Testing::LogRecorder log;
    ShareMgr* manager = LoadHolder();
    // Existing is asked before Instance, because Instance makes a manager when there is none and
    // would hide a wake that failed to register.
    EXPECT_EQ(ShareMgr::Existing(), manager) << "registered by its own wake, before anyone asked";
    EXPECT_EQ(ShareMgr::Instance(), manager);
    EXPECT_EQ(&manager->sceneObject(), Holder());
    EXPECT_TRUE(sdk->HasAuthResultHandler());
    EXPECT_TRUE(sdk->HasUserInfoResultHandler());
    EXPECT_TRUE(sdk->HasShareResultHandler());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShareMgrTest, AManagerMadeByInstanceJoinsTheObjectThatHoldsTheSdk)
{
    Quillborne::Testing::LogRecorder log;
    Engine::SceneObject* holder = Holder();
    sdk = holder->AddComponent<Engine::SocialSdk>();
    policy = holder->AddComponent<Engine::SocialPolicy>();
    // The SDK is in place before any manager exists. Instance has to add the manager to this
    // object; on an object of its own it would find no SDK and set no handler.
    ShareMgr* manager = ShareMgr::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(&manager->sceneObject(), holder);
    EXPECT_TRUE(sdk->HasAuthResultHandler());
    EXPECT_TRUE(log.Errors().empty());
    manager->WechatAuth(Say("done"), Say("fail"), Say("cancel"));
    EXPECT_TRUE(sdk->FireAuthResult(1, State::Success));
    EXPECT_EQ(heard, (std::vector<std::string>{"done"}));
}

TEST_F(ShareMgrTest, WechatAuthTwiceRunsOnlyTheSecondCallsActionsOnceForEachResult)
{
    ShareMgr* manager = LoadHolder();
    manager->WechatAuth(Say("first done"), Say("first fail"), Say("first cancel"));
    manager->WechatAuth(Say("second done"), Say("second fail"), Say("second cancel"));
    const auto calls = sdk->Calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.operation, "Authorize");
        // Compared as a number, so a changed enum value fails even while its name stays the same.
        EXPECT_EQ(static_cast<int>(call.platform), 22);
    }
    // This result carries the first call's id and still runs the second call's action.
    // Authorisation results are not matched by id; a new WechatAuth replaces all three actions,
    // and whatever result comes next uses them.
    EXPECT_TRUE(sdk->FireAuthResult(calls[0].reqId, State::Success));
    EXPECT_TRUE(sdk->FireAuthResult(calls[1].reqId, State::Fail));
    EXPECT_EQ(heard, (std::vector<std::string>{"second done", "second fail"}));
    // The actions are kept after use.
    EXPECT_TRUE(static_cast<bool>(manager->OnWechatAuthDoneAction));
}

TEST_F(ShareMgrTest, EachAuthorisationStateRunsOnlyItsOwnActionAndBeginStatesRunNothing)
{
    struct Case {
        State state;
        std::vector<std::string> heard;
    };
    // The 9 goes in as a bare number and, like Begin and BeginUpload, must run nothing.
    const std::vector<Case> cases{{State::Success, {"done"}},
                                  {State::Fail, {"fail"}},
                                  {State::Cancel, {"cancel"}},
                                  {State::Begin, {}},
                                  {State::BeginUpload, {}},
                                  {static_cast<State>(9), {}}};
    ShareMgr* manager = LoadHolder();
    for (const auto& c : cases) {
        // All cases share the manager and this list, so the words of the case before must go
        // first.
        heard.clear();
        manager->WechatAuth(Say("done"), Say("fail"), Say("cancel"));
        (void)sdk->FireAuthResult(sdk->Calls().back().reqId, c.state);
        EXPECT_EQ(heard, c.heard) << static_cast<int>(c.state);
    }
    // Unset actions: nothing runs and nothing breaks.
    manager->WechatAuth(nullptr, nullptr, nullptr);
    // The null actions must also replace those of the last case; if the old ones stayed, heard
    // would fill here.
    for (State state : {State::Success, State::Fail, State::Cancel}) (void)sdk->FireAuthResult(1, state);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ShareMgrTest, AUserInfoSuccessHandsTheTableToTheLatestRequestsDoneAction)
{
    ShareMgr* manager = LoadHolder();
    std::vector<ShareMgr::Table> tables;
    // Builds a done action that notes its name and keeps a copy of the table. The name is copied
    // in because the action outlives this call, while tables is a reference and must live as long
    // as results can be fired.
    const auto keep = [&](std::string name) {
        return [&tables, this, name](const ShareMgr::Table& table) {
            heard.push_back(name);
            tables.push_back(table);
        };
    };
    const int first = manager->GetWechatUserInfo(keep("first"), Say("first fail"), Say("first cancel"));
    const int second = manager->GetWechatUserInfo(keep("second"), Say("second fail"), Say("second cancel"));
    // Ids are at least 1 and grow with each request, and the manager remembers the newest. Unlike
    // authorisation results, user-information results are checked against it.
    EXPECT_GE(first, 1);
    EXPECT_GT(second, first);
    EXPECT_EQ(manager->LatestUserInfoRequest(), second);
    EXPECT_EQ(Operations(*sdk), (std::vector<std::string>{"GetUserInfo", "GetUserInfo"}));
    EXPECT_EQ(static_cast<int>(sdk->Calls().back().platform), 22);

    const ShareMgr::Table info{{"openid", "o-77"}, {"nickname", "Ann"}, {"headimgurl", "https://img.example/a.png"}};
    // The older request's results and ids never handed out are dropped, whatever their state.
    for (State state : {State::Success, State::Fail, State::Cancel}) {
        // Firing gives true although the result is dropped, so the return value does not say that
        // an action ran.
        EXPECT_TRUE(sdk->FireUserInfoResult(first, state, SocialPlatform::MessengerChat, info));
        EXPECT_TRUE(sdk->FireUserInfoResult(second + 5, state, SocialPlatform::MessengerChat, info));
    }
    EXPECT_TRUE(heard.empty());

    (void)sdk->FireUserInfoResult(second, State::Begin, SocialPlatform::MessengerChat, info);
    (void)sdk->FireUserInfoResult(second, State::Success, SocialPlatform::MessengerChat, info);
    (void)sdk->FireUserInfoResult(second, State::Fail);
    (void)sdk->FireUserInfoResult(second, State::Cancel);
    // A result does not use up the request: Success, Fail and Cancel for the same id each run
    // their own action, and the Begin before them runs none.
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "second fail", "second cancel"}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0], info);
}

TEST_F(ShareMgrTest, UserInfoResultsWithNoActionSetDoNothing)
{
    Quillborne::Testing::LogRecorder log;
    ShareMgr* manager = LoadHolder();
    // This id is the latest one, so the results pass the id check and really meet the unset
    // actions.
    const int id = manager->GetWechatUserInfo(nullptr, nullptr, nullptr);
    for (State state : {State::Success, State::Fail, State::Cancel})
        EXPECT_TRUE(sdk->FireUserInfoResult(id, state, SocialPlatform::MessengerChat, {{"openid", "o"}}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShareMgrTest, AThrowingActionIsLoggedAndLaterResultsStillRunTheirActions)
{
    Quillborne::Testing::LogRecorder log;
    ShareMgr* manager = LoadHolder();
    // Only the success actions throw. The exception has to be caught before it gets back to the
    // firing call, or it would end the test before Cancel and Fail are fired.
    manager->WechatAuth([] { throw std::runtime_error("auth action broke"); }, Say("fail"), Say("cancel"));
    const int id = manager->GetWechatUserInfo([](const ShareMgr::Table&) { throw std::runtime_error("info action broke"); },
                                              Say("info fail"), nullptr);
    (void)sdk->FireAuthResult(1, State::Success);
    (void)sdk->FireUserInfoResult(id, State::Success);
    (void)sdk->FireAuthResult(1, State::Cancel);
    (void)sdk->FireUserInfoResult(id, State::Fail);
    // The throw has neither cleared the other actions nor cut off later results.
    EXPECT_EQ(heard, (std::vector<std::string>{"cancel", "info fail"}));
    EXPECT_TRUE(log.Contains("auth action broke"));
    EXPECT_TRUE(log.Contains("info action broke"));
}

TEST_F(ShareMgrTest, WechatShareSharesTheExactInviteCardToTheChatPlatform)
{
    struct Case {
        std::string code;
        std::string title;
        std::string text;
    };
    // The code is put between the corner brackets as it is. An empty code leaves 「」, and " a」b "
    // keeps its blanks and its own bracket, so nothing is trimmed or escaped.
    const std::vector<Case> cases{
        {"K7Q2", "收好别谢我！邀请码「K7Q2」快来抢大红包！", "用我的邀请码「K7Q2」，玩消消乐就送零钱大红包！"},
        {"", "收好别谢我！邀请码「」快来抢大红包！", "用我的邀请码「」，玩消消乐就送零钱大红包！"},
        {" a」b ", "收好别谢我！邀请码「 a」b 」快来抢大红包！", "用我的邀请码「 a」b 」，玩消消乐就送零钱大红包！"}};
    ShareMgr* manager = LoadHolder();
    const std::string link = "https://h5.quillborne.example/Tovu/invite.html?code=K7Q2";
    for (const auto& c : cases) {
        // Drops the call of the case before, so each case can expect exactly one.
        sdk->ClearCalls();
        manager->WechatShare(c.code, link);
        const auto calls = sdk->Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].operation, "Share");
        EXPECT_EQ(static_cast<int>(calls[0].platform), 22);
        ASSERT_TRUE(calls[0].content.has_value());
        const Engine::SocialShareContent& card = *calls[0].content;
        EXPECT_EQ(card.title, c.title);
        EXPECT_EQ(card.text, c.text);
        // The link is the same in all cases, even where the code differs from the K7Q2 in it: the
        // manager passes it on and does not build it from the code.
        EXPECT_EQ(card.url, link);
        // The comment repeats the title and not the text.
        EXPECT_EQ(card.comment, c.title);
        EXPECT_EQ(static_cast<int>(card.contentType), 4);
        EXPECT_EQ(card.imageUrl, ShareMgr::InviteImageUrl);
    }
    const std::string image = ShareMgr::InviteImageUrl;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(image.rfind("https://", 0), 0u);
    EXPECT_EQ(image.substr(image.size() - 4), ".png");
    // The outcome of a share is not reported to anyone.
    EXPECT_TRUE(sdk->FireShareResult(sdk->Calls().back().reqId, State::Success));
    EXPECT_TRUE(heard.empty());
}

TEST_F(ShareMgrTest, ThePolicyGrantAndTheStoredAuthorisationDataGoThroughTheSdk)
{
    ShareMgr* manager = LoadHolder();
    manager->UserPolicyGrantResult(true);
    manager->UserPolicyGrantResult(false);
    // Both answers arrive in the order given, so a refusal after a grant is passed on as well.
    EXPECT_EQ(policy->Grants(), (std::vector<bool>{true, false}));

    // With nothing stored the answer is an empty table, not an error.
    EXPECT_TRUE(manager->GetWechatAutoInfo().empty());
    const ShareMgr::Table stored{{"access_token", "tok-1"}, {"openid", "o-1"}, {"expires_in", "7200"}};
    sdk->SetAuthInfo(stored);
    EXPECT_EQ(manager->GetWechatAutoInfo(), stored);
    const auto calls = sdk->Calls();
    // The empty read above counts as the first call, so each read asks the SDK again and no
    // earlier answer is reused. The two grants are not in this list, as they went to the policy
    // component.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].operation, "GetAuthInfo");
    EXPECT_EQ(static_cast<int>(calls[1].platform), 22);
}

TEST_F(ShareMgrTest, MissingSdkComponentsLogOneErrorAndTheCallsThatNeedThemDoNothing)
{
    struct Case {
        const char* name;
        bool withSdk;
        bool withPolicy;
        bool byInstance;  // made by code asking for it instead of by the scene
    };
    // Every case expects the one error, so a missing policy alone is enough for it, although then
    // only the grant call has no effect.
    const std::vector<Case> cases{{"none, scene", false, false, false},
                                  {"none, asked for", false, false, true},
                                  {"policy only", false, true, false},
                                  {"sdk only", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroying the object takes the last case's manager with it. Otherwise Instance would
        // return the old manager, and LoadHolder would add a second one to the same object.
        if (ShareMgr* old = ShareMgr::Existing()) world().DestroyImmediate(&old->sceneObject());
        sdk = nullptr;
        policy = nullptr;
        heard.clear();
        // Made after the old object is gone, so the count covers this case alone.
        Quillborne::Testing::LogRecorder log;
        ShareMgr* manager = nullptr;
        if (c.byInstance) {
            manager = ShareMgr::Instance();
        } else {
            manager = LoadHolder(c.withSdk, c.withPolicy);
        }
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(ShareMgr::Existing(), manager);

        manager->WechatAuth(Say("done"), Say("fail"), Say("cancel"));
        const int id = manager->GetWechatUserInfo([this](const ShareMgr::Table&) { heard.push_back("info"); }, nullptr, nullptr);
        const ShareMgr::Table stored = manager->GetWechatAutoInfo();
        manager->WechatShare("K7Q2", "https://h5.quillborne.example/i");
        manager->UserPolicyGrantResult(true);
        // Gives the manager time to log more before the count is taken; an error for each call or
        // each frame would push it past one.
        StepFrames(2);

        ASSERT_EQ(log.Errors().size(), 1u) << "one error, when the manager starts";
        EXPECT_NE(log.Errors()[0].find("ShareMgr"), std::string::npos);
        if (sdk == nullptr) {
            // This id tells the caller that no request was made, so no result is to be waited for.
            EXPECT_EQ(id, ShareMgr::kNoRequest);
            EXPECT_TRUE(stored.empty());
            EXPECT_FALSE(static_cast<bool>(manager->OnWechatAuthDoneAction)) << "a no-op stores nothing";
            EXPECT_FALSE(static_cast<bool>(manager->OnWechatUserInfoDoneAction));
        } else {
            // Without the policy the SDK calls still go out, in the order they were made.
            EXPECT_EQ(Operations(*sdk), (std::vector<std::string>{"Authorize", "GetUserInfo", "GetAuthInfo", "Share"}));
            EXPECT_TRUE(sdk->FireAuthResult(1, State::Success));
            EXPECT_EQ(heard, (std::vector<std::string>{"done"}));
        }
        if (policy != nullptr) {
            EXPECT_EQ(policy->Grants(), (std::vector<bool>{true}));
        }
    }
}

TEST_F(ShareMgrTest, NeitherTheAccessTokenNorTheAuthorisationValuesReachTheLog)
{
    const std::string token = "TOKEN-3f9a77c1e2";
    const std::string openId = "OPENID-a81b";
    const std::string refresh = "REFRESH-55e0";
    // Records from debug level up, so a token written only in a debug line is found too.
    Quillborne::Testing::LogRecorder log(Framework::Log::LogFilter::logDebug);
    ShareMgr* manager = LoadHolder();
    const ShareMgr::Table table{{"access_token", token}, {"openid", openId}, {"refresh_token", refresh}};
    sdk->SetAuthInfo(table);
    manager->WechatAuth(Say("done"), Say("fail"), Say("cancel"));
    // The action throws to bring in the error path as well: the line logged for the exception must
    // not show the table the action was given.
    const int id = manager->GetWechatUserInfo([](const ShareMgr::Table&) { throw std::runtime_error("broke"); }, nullptr,
                                              nullptr);
    EXPECT_EQ(manager->GetWechatAutoInfo(), table);
    // Goes through four states with the table attached, for the latest id and for id + 1, so the
    // lines about dropped results are searched too.
    for (State state : {State::Begin, State::Success, State::Fail, State::Cancel}) {
        (void)sdk->FireAuthResult(1, state, SocialPlatform::MessengerChat, table);
        (void)sdk->FireUserInfoResult(id, state, SocialPlatform::MessengerChat, table);
        (void)sdk->FireUserInfoResult(id + 1, state, SocialPlatform::MessengerChat, table);
        (void)sdk->FireShareResult(3, state, SocialPlatform::MessengerChat, table);
    }
    // A result from another thread takes the way through the main thread's queue. It is joined
    // before StepFrames, so its action has run, and thrown, by the time the log is read.
    std::thread worker([&] { (void)sdk->FireUserInfoResult(id, State::Success, SocialPlatform::MessengerChat, table); });
    worker.join();
    StepFrames(2);

    // Guards the loops below, which would pass without checking anything if no line had been
    // logged.
    EXPECT_FALSE(log.Lines().empty()) << "the results are logged, without their tables";
    for (const auto& line : log.Lines())
        for (const std::string& secret : {token, openId, refresh})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    for (const auto& line : Logged())
        for (const std::string& secret : {token, openId, refresh})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

// Adds nothing to the fixture, but gives the threaded test a suite name of its own that a gtest
// filter can select.
class ShareMgrThreads : public ShareMgrTest {};

TEST_F(ShareMgrThreads, ResultsFromOtherThreadsRunTheirActionsOnceOnTheMainThread)
{
    ShareMgr* manager = LoadHolder();
    std::vector<std::thread::id> threads;
    std::vector<ShareMgr::Table> tables;
    // Writes to two vectors without a lock, which is sound only as long as the actions all run on
    // one thread.
    const auto note = [&](std::string what) {
        return [&, what] {
            heard.push_back(what);
            threads.push_back(std::this_thread::get_id());
        };
    };
    manager->WechatAuth(note("auth done"), note("auth fail"), note("auth cancel"));
    // The next request makes this id out of date, so the workers' failures for it must be dropped
    // even though its fail action was set.
    const int stale = manager->GetWechatUserInfo(nullptr, note("stale fail"), nullptr);
    const int id = manager->GetWechatUserInfo(
        [&](const ShareMgr::Table& table) {
            heard.push_back("info done");
            threads.push_back(std::this_thread::get_id());
            tables.push_back(table);
        },
        note("info fail"), note("info cancel"));
    const ShareMgr::Table info{{"nickname", "Ann"}};

    constexpr int kThreads = 4;
    constexpr int kPerThread = 25;
    std::vector<std::thread> workers;
    for (int w = 0; w < kThreads; ++w) {
        // Captures by reference, which holds because every worker is joined before these locals go
        // out of scope.
        workers.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                (void)sdk->FireAuthResult(1, State::Success);
                (void)sdk->FireUserInfoResult(stale, State::Fail);
            }
        });
    }
    std::thread single([&] {
        (void)sdk->FireUserInfoResult(id, State::Success, SocialPlatform::MessengerChat, info);
        // Calls the manager's handler directly, without the SDK in between, so the move to the
        // main thread has to be made by the manager itself.
        manager->OnAuthResultHandler(1, State::Cancel, SocialPlatform::MessengerChat, {});
    });
    // With all threads joined, every result has been handed over and heard can be read here
    // without a race.
    for (auto& worker : workers) worker.join();
    single.join();
    EXPECT_TRUE(heard.empty()) << "nothing runs on the SDK's threads";

    StepFrames(2);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "auth done"), kThreads * kPerThread);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "auth cancel"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "info done"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "stale fail"), 0);
    // 4 * 25 = 100 runs of "auth done", one "auth cancel" and one "info done" make 102, which
    // leaves no room for a stale or repeated run.
    EXPECT_EQ(heard.size(), static_cast<std::size_t>(kThreads * kPerThread + 2));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0], info);
    // The test body itself runs on the main thread, so its id is the one to compare with.
    const std::thread::id main = std::this_thread::get_id();
    for (const auto& thread : threads) EXPECT_EQ(thread, main);
}

}  // namespace
}  // namespace Quillborne::Online::Testing
