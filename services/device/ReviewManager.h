// The review module: store review pages opened through the system's link handler. What goes
// into a link is checked first (a package name is a plain token, an app id is digits); a
// value that fails is logged and nothing is opened.
#pragma once

#include "kernel/module/QuillborneFrameworkModule.h"
#include "services/device/IReviewManager.h"

namespace Quillborne::Framework::Review {

class ReviewManager final : public QuillborneFrameworkModule, public IReviewManager {
public:
    static constexpr const char* GooglePlayLinkFormat = "market://details?id={0}";
    static constexpr const char* TaptapLinkFormat = "taptap://taptap.com/app?tab_name=review&app_id={0}";
    static constexpr const char* TaptapPackageName = "com.taptap";

    int Priority() const override { return 9; }
    void Update(float, float) override {}
    void Shutdown() override {}

    // Nothing in this system.
    void ReviewInSelfApp_ios_appstore() override {}
    void ReviewInSelfApp_android_googleplay() override {}
    void ReviewInAppStore_ios(const std::string&) override {}

    void ReviewInGooglePlay_android(const std::string& productName) override;
    // False, opening nothing, without the store app or with an app id that is not digits.
    [[nodiscard]] bool ReviewInTaptap_android(const std::string& app_id) override;
    // Every failure of the package query reads as false.
    [[nodiscard]] bool IsTaptapInstalled() override;
};

}  // namespace Quillborne::Framework::Review
