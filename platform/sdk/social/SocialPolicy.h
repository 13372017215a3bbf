// The stand-in of the social SDK's privacy-policy component: it records each grant submitted
// to it, in order. Safe from any thread.
#pragma once

#include "platform/engine/Component.h"

#include <mutex>
#include <vector>

namespace Engine {

class SocialPolicy final : public Component {
public:
    void SubmitPolicyGrant(bool granted);

    std::vector<bool> Grants() const;

private:
    mutable std::mutex m_lock;
    std::vector<bool> m_grants;
};

}  // namespace Engine
