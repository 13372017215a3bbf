// The messenger's login and invite sharing through the social SDK whose two components the
// scene puts on this manager's object: it forwards the hot-update code's requests and hands each
// result to the actions of the caller's latest request, always on the main thread (a result that
// arrives on another thread goes through the frame updater's queue first).
//
// A user-information result whose request id is not the latest request's is dropped. Without
// the SDK's components (a scene that lacks them) one error is logged when the manager starts and
// every call that needs a missing one does nothing; GetWechatUserInfo then returns kNoRequest.
// No result table is ever logged: it holds the access token.
#pragma once

#include "kernel/singleton/ComponentSingleton.h"
#include "kernel/singleton/SingletonHolder.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/sdk/social/SocialTypes.h"

#include <functional>
#include <string>

namespace Engine {
class SocialPolicy;
class SocialSdk;
}  // namespace Engine

namespace Quillborne::AppComponent {

class ShareMgr : public Framework::ComponentSingleton<ShareMgr> {
public:
    static constexpr Framework::SingletonPathAttribute SingletonPath{"[QUILL BORNE]/ShareMgr"};

    using Action = std::function<void()>;
    using Table = Engine::SocialTable;
    using TableAction = std::function<void(const Table&)>;
    using ResponseState = Engine::SocialResponseState;
    using PlatformType = Engine::SocialPlatform;

    // The invite card's picture.
    static constexpr const char* InviteImageUrl = "https://img.quillborne.example/share/invite-card.png";
    // What GetWechatUserInfo returns when the SDK is missing; the SDK's ids start at 1.
    static constexpr int kNoRequest = -1;

    // The actions of the latest authorisation request, kept after use.
    Action OnWechatAuthDoneAction;
    Action OnWechatAuthFailAction;
    Action OnWechatAuthCancleAction;
    // The actions of the latest user-information request, kept after use.
    TableAction OnWechatUserInfoDoneAction;
    Action OnWechatUserInfoFailAction;
    Action OnWechatUserInfoCancleAction;

    ShareMgr();
    ~ShareMgr() override;

    void OnSingletonInit() override;

    void UserPolicyGrantResult(bool isAllow);
    void WechatAuth(Action onWechatAuthDoneAction, Action onWechatAuthFailAction, Action onWechatAuthCancleAction);
    // The messenger's stored authorisation data as the SDK gives it; empty without the SDK.
    Table GetWechatAutoInfo();
    int GetWechatUserInfo(TableAction onWechatUserInfoDoneAction, Action onWechatUserInfoFailAction,
                          Action onWechatUserInfoCancleAction);
    void WechatShare(const std::string& code, const std::string& link);
    // The invite card WechatShare shares.
    static Engine::SocialShareContent InviteContent(const std::string& code, const std::string& link);

    // The SDK's result handlers; safe from any thread (the work moves to the main thread).
    void OnAuthResultHandler(int reqID, ResponseState state, PlatformType platform, const Table& result);
    void OnGetUserInfoResultHandler(int reqID, ResponseState state, PlatformType platform, const Table& result);
    void OnShareResultHandler(int reqID, ResponseState state, PlatformType platform, const Table& result);
    // Not registered with the SDK.
    void OnGetFriendsResultHandler(int reqID, ResponseState state, PlatformType platform, const Table& result);
    void OnFollowFriendResultHandler(int reqID, ResponseState state, PlatformType platform, const Table& result);
    void OnRestoreScene(const Table& scene);
    void OnFollowGetPolicy(const std::string& url);

    // The id of the latest user-information request, or kNoRequest.
    int LatestUserInfoRequest() const { return m_latestUserInfoReq; }

protected:
    void Awake() override;

private:
    Engine::SocialSdk* Sdk() const;
    Engine::SocialPolicy* Policy() const;

    Engine::ObjectHandle<ShareMgr> m_self;  // taken on the main thread, read by the SDK's threads
    Engine::ObjectHandle<Engine::SocialSdk> m_sdk;
    Engine::ObjectHandle<Engine::SocialPolicy> m_policy;
    int m_latestUserInfoReq = kNoRequest;
};

}  // namespace Quillborne::AppComponent
