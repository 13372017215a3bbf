/*
 * Appends each submitted grant under a lock, repeats included, and hands the list out as a copy.
 */
#include "platform/sdk/social/SocialPolicy.h"

namespace Engine {

void SocialPolicy::SubmitPolicyGrant(bool granted)
{
    std::lock_guard lock(m_lock);
    m_grants.push_back(granted);
}

std::vector<bool> SocialPolicy::Grants() const
{
    std::lock_guard lock(m_lock);
    return m_grants;
}

}  // namespace Engine
