/*
 * Plays the part of a social login and share SDK without any network: requests are only recorded
 * and numbered, and a result comes when one of the Fire methods is called. The three result
 * handlers are members of one type, so setting, testing and firing them share helpers that take a
 * pointer to the member. One mutex guards the calls, the scripted tables, the handlers and the id
 * counter, and it is let go before a handler runs.
 */
#include "platform/sdk/social/SocialSdk.h"

#include <utility>

namespace Engine {

// The slot says which of the three handler members to replace. An empty handler unsets it, after
// which firing that result returns false.
void SocialSdk::SetHandler(SocialResultHandler SocialSdk::*slot, SocialResultHandler handler)
{
    std::lock_guard lock(m_lock);
    this->*slot = std::move(handler);
}

bool SocialSdk::HasHandler(SocialResultHandler SocialSdk::*slot) const
{
    std::lock_guard lock(m_lock);
    return static_cast<bool>(this->*slot);
}

void SocialSdk::SetAuthResultHandler(SocialResultHandler handler) { SetHandler(&SocialSdk::m_authHandler, std::move(handler)); }

void SocialSdk::SetUserInfoResultHandler(SocialResultHandler handler)
{
    SetHandler(&SocialSdk::m_userInfoHandler, std::move(handler));
}

void SocialSdk::SetShareResultHandler(SocialResultHandler handler) { SetHandler(&SocialSdk::m_shareHandler, std::move(handler)); }

int SocialSdk::Record(std::string operation, SocialPlatform platform, std::optional<SocialShareContent> content, bool takesId)
{
    std::lock_guard lock(m_lock);
    // The counter goes up before it is read, and only for calls that take an id. Authorize,
    // GetAuthInfo and Share in turn on a fresh object record 1, 0 and 2.
    const int id = takesId ? ++m_lastReqId : 0;
    m_calls.push_back({std::move(operation), platform, id, std::move(content)});
    return id;
}

int SocialSdk::Authorize(SocialPlatform platform) { return Record("Authorize", platform, std::nullopt, true); }

SocialTable SocialSdk::GetAuthInfo(SocialPlatform platform)
{
    (void)Record("GetAuthInfo", platform, std::nullopt, false);
    // Taken only after Record has returned, because Record locks the same mutex and std::mutex
    // can't be locked twice by one thread.
    std::lock_guard lock(m_lock);
    const auto found = m_authInfo.find(platform);
    // A platform with no scripted table gets an empty one, and the lookup adds nothing to the map.
    return found == m_authInfo.end() ? SocialTable{} : found->second;
}

int SocialSdk::GetUserInfo(SocialPlatform platform) { return Record("GetUserInfo", platform, std::nullopt, true); }

int SocialSdk::Share(SocialPlatform platform, const SocialShareContent& content)
{
    return Record("Share", platform, content, true);
}

std::vector<SocialSdk::Call> SocialSdk::Calls() const
{
    std::lock_guard lock(m_lock);
    return m_calls;
}

void SocialSdk::ClearCalls()
{
    std::lock_guard lock(m_lock);
    // The id counter is left alone, so requests after a clear go on from the last id and never
    // reuse one.
    m_calls.clear();
}

void SocialSdk::SetAuthInfo(SocialTable table, SocialPlatform platform)
{
    std::lock_guard lock(m_lock);
    m_authInfo[platform] = std::move(table);
}

bool SocialSdk::HasAuthResultHandler() const { return HasHandler(&SocialSdk::m_authHandler); }
bool SocialSdk::HasUserInfoResultHandler() const { return HasHandler(&SocialSdk::m_userInfoHandler); }
bool SocialSdk::HasShareResultHandler() const { return HasHandler(&SocialSdk::m_shareHandler); }

bool SocialSdk::Fire(SocialResultHandler SocialSdk::*slot, int reqId, SocialResponseState state, SocialPlatform platform,
                     const SocialTable& result)
{
    // Called outside the lock: the handler may make a new request at once.
    SocialResultHandler handler;
    {
        std::lock_guard lock(m_lock);
        // The copy keeps the handler alive during the call even if it replaces itself. A handler
        // replaced from another thread just after this may still be called once more.
        handler = this->*slot;
    }
    if (!handler) return false;
    handler(reqId, state, platform, result);
    return true;
}

bool SocialSdk::FireAuthResult(int reqId, SocialResponseState state, SocialPlatform platform, const SocialTable& result)
{
    return Fire(&SocialSdk::m_authHandler, reqId, state, platform, result);
}

bool SocialSdk::FireUserInfoResult(int reqId, SocialResponseState state, SocialPlatform platform, const SocialTable& result)
{
    return Fire(&SocialSdk::m_userInfoHandler, reqId, state, platform, result);
}

bool SocialSdk::FireShareResult(int reqId, SocialResponseState state, SocialPlatform platform, const SocialTable& result)
{
    return Fire(&SocialSdk::m_shareHandler, reqId, state, platform, result);
}

}  // namespace Engine
