/*
 * Turns callback-style requests into calls on the social SDK and brings the SDK's results back to
 * the stored callbacks. A request puts its actions in the public fields and then calls the SDK;
 * the result enters through a handler bound in OnSingletonInit, passes Deliver to reach the main
 * thread, and ends in an On...ResultHandler, which picks the action by state and runs it guarded.
 * The action fields and the latest user-information id are the state shared between the two
 * halves. OnSingletonInit must have run before a request can reach the SDK.
 */
#include "online/share/ShareMgr.h"

#include "app/boot/AppBoot.h"
#include "app/boot/RunOnMainThread.h"
#include "kernel/log/Log.h"
#include "kernel/log/RunGuarded.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdk/social/SocialPolicy.h"
#include "platform/sdk/social/SocialSdk.h"

#include <exception>
#include <string_view>
#include <utility>

namespace Quillborne::AppComponent {

using Framework::Log;
using Framework::LogLevel;

namespace {

using Handler = void (ShareMgr::*)(int, ShareMgr::ResponseState, ShareMgr::PlatformType, const ShareMgr::Table&);

// Runs a caller's action; whatever it throws is logged and goes no further.
template <class F>
void Guarded(std::string_view what, F&& run)
{
    (void)Framework::RunGuarded(std::forward<F>(run), [&] { return "ShareMgr: the " + std::string(what); });
}

// The state's number only: the result table holds the access token and is never written out.
void LogResult(std::string_view kind, int reqID, ShareMgr::ResponseState state)
{
    Log::Write(LogLevel::Info, "ShareMgr: " + std::string(kind) + " result of request " + std::to_string(reqID) +
                                   ": state " + std::to_string(static_cast<int>(state)));
}

// A result goes to the manager on the main thread: at once when it came there, else through
// the frame updater's queue, so that no caller's action ever runs on the SDK's thread.
void Deliver(Engine::ObjectHandle<ShareMgr> self, Handler handler, int reqID, ShareMgr::ResponseState state,
             ShareMgr::PlatformType platform, const ShareMgr::Table& result)
{
    (void)RunOnMainThread(
        [self, handler, reqID, state, platform, result] {
            // The manager may be gone by the time a queued result runs, so the handle is resolved
            // here and a null drops the result. The table is captured by copy because the SDK's
            // reference need not outlive its callback.
            if (ShareMgr* manager = self.Get()) (manager->*handler)(reqID, state, platform, result);
        },
        "ShareMgr");
}

}  // namespace

// ---- Creation ----

ShareMgr::ShareMgr() = default;
ShareMgr::~ShareMgr() = default;

void ShareMgr::Awake()
{
    // Registers this component as the singleton at once, so that the SDK's handlers are set
    // before anything asks for the manager.
    static_cast<void>(Instance());
}

void ShareMgr::OnSingletonInit()
{
    // Must come before bind below, which copies this handle into each SDK handler.
    m_self = Engine::ObjectHandle<ShareMgr>(this);

    Engine::SocialSdk* sdk = sceneObject().GetComponent<Engine::SocialSdk>();
    Engine::SocialPolicy* policy = sceneObject().GetComponent<Engine::SocialPolicy>();
    if (sdk == nullptr || policy == nullptr) {
        // With only the policy component absent, the message reads "ShareMgr: the social SDK's
        // privacy-policy component is missing from" and the path; "are" is used when both are
        // absent.
        const char* missing = sdk == nullptr && policy == nullptr ? "main and privacy-policy components are"
                              : sdk == nullptr                    ? "main component is"
                                                                  : "privacy-policy component is";
        Log::Error(std::string("ShareMgr: the social SDK's ") + missing + " missing from " + SingletonPath.AbsolutePath() +
                   "; the calls that need them do nothing.");
    }
    // Stored before the early return, so the policy answer can still be submitted when only the
    // main component is missing.
    if (policy != nullptr) m_policy = Engine::ObjectHandle<Engine::SocialPolicy>(policy);
    if (sdk == nullptr) return;
    m_sdk = Engine::ObjectHandle<Engine::SocialSdk>(sdk);
    // Makes an SDK callback from a member function. It holds the handle and not this, so a
    // callback that outlives the manager finds null instead of a dangling pointer.
    const auto bind = [self = m_self](Handler handler) {
        return [self, handler](int reqID, ResponseState state, PlatformType platform, const Table& result) {
            Deliver(self, handler, reqID, state, platform, result);
        };
    };
    sdk->SetAuthResultHandler(bind(&ShareMgr::OnAuthResultHandler));
    sdk->SetShareResultHandler(bind(&ShareMgr::OnShareResultHandler));
    sdk->SetUserInfoResultHandler(bind(&ShareMgr::OnGetUserInfoResultHandler));
}

Engine::SocialSdk* ShareMgr::Sdk() const { return m_sdk.Get(); }
Engine::SocialPolicy* ShareMgr::Policy() const { return m_policy.Get(); }

// ---- Requests ----

void ShareMgr::UserPolicyGrantResult(bool isAllow)
{
    // Without the policy component the user's answer is neither passed on nor kept for later.
    if (Engine::SocialPolicy* policy = Policy()) policy->SubmitPolicyGrant(isAllow);
}

void ShareMgr::WechatAuth(Action onWechatAuthDoneAction, Action onWechatAuthFailAction, Action onWechatAuthCancleAction)
{
    Engine::SocialSdk* sdk = Sdk();
    // Leaves before the fields are touched: the earlier request's actions stay, and none of the
    // new ones is called.
    if (sdk == nullptr) return;
    OnWechatAuthDoneAction = std::move(onWechatAuthDoneAction);
    OnWechatAuthFailAction = std::move(onWechatAuthFailAction);
    OnWechatAuthCancleAction = std::move(onWechatAuthCancleAction);
    (void)sdk->Authorize(PlatformType::MessengerChat);
}

ShareMgr::Table ShareMgr::GetWechatAutoInfo()
{
    Engine::SocialSdk* sdk = Sdk();
    return sdk == nullptr ? Table{} : sdk->GetAuthInfo(PlatformType::MessengerChat);
}

int ShareMgr::GetWechatUserInfo(TableAction onWechatUserInfoDoneAction, Action onWechatUserInfoFailAction,
                                Action onWechatUserInfoCancleAction)
{
    Engine::SocialSdk* sdk = Sdk();
    // The stored actions and the latest id also stay as they were, so a result still due for an
    // earlier request is served as before.
    if (sdk == nullptr) return kNoRequest;
    OnWechatUserInfoDoneAction = std::move(onWechatUserInfoDoneAction);
    OnWechatUserInfoFailAction = std::move(onWechatUserInfoFailAction);
    OnWechatUserInfoCancleAction = std::move(onWechatUserInfoCancleAction);
    m_latestUserInfoReq = sdk->GetUserInfo(PlatformType::MessengerChat);
    return m_latestUserInfoReq;
}

// Needs no SDK and no instance; the code goes into both title and text, and the link is used as
// given.
Engine::SocialShareContent ShareMgr::InviteContent(const std::string& code, const std::string& link)
{
    Engine::SocialShareContent content;
    content.title = "收好别谢我！邀请码「" + code + "」快来抢大红包！";
    content.text = "用我的邀请码「" + code + "」，玩消消乐就送零钱大红包！";
    content.url = link;
    content.imageUrl = InviteImageUrl;
    // Has to follow the title's assignment, or the comment would be empty.
    content.comment = content.title;
    content.contentType = Engine::SocialContentType::WebPage;
    return content;
}

void ShareMgr::WechatShare(const std::string& code, const std::string& link)
{
    // The caller gets no word of the outcome: the returned value is discarded and
    // OnShareResultHandler does nothing with the result.
    if (Engine::SocialSdk* sdk = Sdk()) (void)sdk->Share(PlatformType::MessengerChat, InviteContent(code, link));
}

// ---- Results ----

void ShareMgr::OnAuthResultHandler(int reqID, ResponseState state, PlatformType platform, const Table& result)
{
    // The handler is public, so it may be entered on another thread without passing through bind.
    // It then queues a call to itself and returns before reading any field; the second entry, on
    // the main thread, goes on.
    if (!Engine::MainThread::IsCurrent()) {
        Deliver(m_self, &ShareMgr::OnAuthResultHandler, reqID, state, platform, result);
        return;
    }
    LogResult("authorisation", reqID, state);
    // Each action is copied before it runs: it may start a new request, which replaces the fields.
    const auto run = [](std::string_view what, Action action) {
        // An action may have been passed empty, and calling an empty std::function throws, so it
        // is skipped.
        if (action) Guarded(what, action);
    };
    switch (state) {
        case ResponseState::Success: run("authorisation done action", OnWechatAuthDoneAction); break;
        case ResponseState::Fail: run("authorisation fail action", OnWechatAuthFailAction); break;
        case ResponseState::Cancel: run("authorisation cancel action", OnWechatAuthCancleAction); break;
        default: break;
    }
}

void ShareMgr::OnGetUserInfoResultHandler(int reqID, ResponseState state, PlatformType platform, const Table& result)
{
    if (!Engine::MainThread::IsCurrent()) {
        Deliver(m_self, &ShareMgr::OnGetUserInfoResultHandler, reqID, state, platform, result);
        return;
    }
    // After requests 4 and 5 the latest id is 5: a late result for 4 stops here and the result for
    // 5 goes on. Without this test, request 5's actions would run with the data of 4.
    if (reqID != m_latestUserInfoReq) {
        Log::Write(LogLevel::Info, "ShareMgr: user-info result of request " + std::to_string(reqID) +
                                       " dropped: the latest request is " + std::to_string(m_latestUserInfoReq));
        return;
    }
    LogResult("user-info", reqID, state);
    switch (state) {
        case ResponseState::Success:
            // The local copy keeps the callable alive if it starts another request and so replaces
            // the field while running. Only success hands on the table; fail and cancel take no
            // arguments.
            if (TableAction done = OnWechatUserInfoDoneAction) Guarded("user-info done action", [&] { done(result); });
            break;
        case ResponseState::Fail:
            if (Action fail = OnWechatUserInfoFailAction) Guarded("user-info fail action", fail);
            break;
        case ResponseState::Cancel:
            if (Action cancel = OnWechatUserInfoCancleAction) Guarded("user-info cancel action", cancel);
            break;
        default: break;
    }
}

void ShareMgr::OnShareResultHandler(int, ResponseState, PlatformType, const Table&) {}
void ShareMgr::OnGetFriendsResultHandler(int, ResponseState, PlatformType, const Table&) {}
void ShareMgr::OnFollowFriendResultHandler(int, ResponseState, PlatformType, const Table&) {}
void ShareMgr::OnRestoreScene(const Table&) {}
void ShareMgr::OnFollowGetPolicy(const std::string&) {}

}  // namespace Quillborne::AppComponent
