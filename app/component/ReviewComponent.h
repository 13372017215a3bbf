// The review component: store review pages. Every caller's argument is percent-encoded before
// it can become part of a store link.
#pragma once

#include "app/component/ModuleComponent.h"
#include "services/device/IReviewManager.h"

#include <string>
#include <string_view>

namespace Quillborne::AppComponent {

class ReviewComponent final : public ModuleComponent<ReviewComponent, Framework::Review::IReviewManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Review manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;

    void ReviewInSelfApp_ios_appstore();
    void ReviewInSelfApp_android_googleplay();
    void ReviewInAppStore_ios(const std::string& app_id);
    // Opens "market://details?id=" + the package name (the module refuses anything else).
    void ReviewInGooglePlay_android(const std::string& productName);
    // False, opening nothing, when the TapTap application is not installed.
    [[nodiscard]] bool ReviewInTaptap_android(const std::string& app_id);
    [[nodiscard]] bool IsTaptapInstalled();
};

}  // namespace Quillborne::AppComponent
