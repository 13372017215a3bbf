// The review module's interface: store review pages.
#pragma once

#include <string>

namespace Quillborne::Framework::Review {

// Lets callers ask for a store's review page or test for one store app without knowing the
// platform; only the two calls that return bool tell the caller anything about the outcome.
class IReviewManager {
public:
    virtual ~IReviewManager() = default;
    virtual void ReviewInSelfApp_ios_appstore() = 0;
    virtual void ReviewInSelfApp_android_googleplay() = 0;
    virtual void ReviewInAppStore_ios(const std::string& app_id) = 0;
    virtual void ReviewInGooglePlay_android(const std::string& productName) = 0;
    [[nodiscard]] virtual bool ReviewInTaptap_android(const std::string& app_id) = 0;
    [[nodiscard]] virtual bool IsTaptapInstalled() = 0;
};

}  // namespace Quillborne::Framework::Review
