// The stand-in of the social login and share SDK's main component, which the scene puts on the
// object of its owner: it records every call in order, hands out rising request ids, answers the
// stored authorisation data a test scripted, and lets a test fire the authorisation, user
// information and share results, from any thread.
#pragma once

#include "platform/engine/Component.h"
#include "platform/sdk/social/SocialTypes.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class SocialSdk final : public Component {
public:
    struct Call {
        std::string operation;  // "Authorize", "GetAuthInfo", "GetUserInfo", "Share"
        SocialPlatform platform = SocialPlatform::None;
        int reqId = 0;  // the request's id; 0 for "GetAuthInfo"
        std::optional<SocialShareContent> content;  // "Share" only
    };

    // ---- The owner's side ----
    void SetAuthResultHandler(SocialResultHandler handler);
    void SetUserInfoResultHandler(SocialResultHandler handler);
    void SetShareResultHandler(SocialResultHandler handler);
    // Each request takes the next id, from 1, shared by the three kinds of request.
    int Authorize(SocialPlatform platform);
    SocialTable GetAuthInfo(SocialPlatform platform);
    int GetUserInfo(SocialPlatform platform);
    int Share(SocialPlatform platform, const SocialShareContent& content);

    // ---- The test's side (any thread) ----
    std::vector<Call> Calls() const;
    void ClearCalls();
    // What GetAuthInfo answers for `platform` from now on.
    void SetAuthInfo(SocialTable table, SocialPlatform platform = SocialPlatform::MessengerChat);
    bool HasAuthResultHandler() const;
    bool HasUserInfoResultHandler() const;
    bool HasShareResultHandler() const;
    // Call the handler on the calling thread, outside the stand-in's lock; false when none is
    // set. Any id may be given, an old one or one never handed out.
    bool FireAuthResult(int reqId, SocialResponseState state, SocialPlatform platform = SocialPlatform::MessengerChat,
                        const SocialTable& result = {});
    bool FireUserInfoResult(int reqId, SocialResponseState state, SocialPlatform platform = SocialPlatform::MessengerChat,
                            const SocialTable& result = {});
    bool FireShareResult(int reqId, SocialResponseState state, SocialPlatform platform = SocialPlatform::MessengerChat,
                         const SocialTable& result = {});

private:
    void SetHandler(SocialResultHandler SocialSdk::*slot, SocialResultHandler handler);
    bool HasHandler(SocialResultHandler SocialSdk::*slot) const;
    int Record(std::string operation, SocialPlatform platform, std::optional<SocialShareContent> content, bool takesId);
    bool Fire(SocialResultHandler SocialSdk::*slot, int reqId, SocialResponseState state, SocialPlatform platform,
              const SocialTable& result);

    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
    std::map<SocialPlatform, SocialTable> m_authInfo;
    SocialResultHandler m_authHandler;
    SocialResultHandler m_userInfoHandler;
    SocialResultHandler m_shareHandler;
    int m_lastReqId = 0;
};

}  // namespace Engine
