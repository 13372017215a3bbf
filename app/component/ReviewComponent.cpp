// Store review pages through the review module. The arguments come from callers (hot-update
// code among them) and end up inside a link: each is percent-encoded first, so no caller can
// add a query part or another address to it. A plain package name or app id passes unchanged.
#include "app/component/ReviewComponent.h"

#include "services/device/LinkCheck.h"

namespace Quillborne::AppComponent {

using Framework::LinkCheck;
using Framework::Review::IReviewManager;

void ReviewComponent::ReviewInSelfApp_ios_appstore()
{
    Forward([](IReviewManager& review) { review.ReviewInSelfApp_ios_appstore(); });
}

void ReviewComponent::ReviewInSelfApp_android_googleplay()
{
    Forward([](IReviewManager& review) { review.ReviewInSelfApp_android_googleplay(); });
}

void ReviewComponent::ReviewInAppStore_ios(const std::string& app_id)
{
    Forward([&](IReviewManager& review) { review.ReviewInAppStore_ios(LinkCheck::PercentEncode(app_id)); });
}

void ReviewComponent::ReviewInGooglePlay_android(const std::string& productName)
{
    Forward([&](IReviewManager& review) { review.ReviewInGooglePlay_android(LinkCheck::PercentEncode(productName)); });
}

bool ReviewComponent::ReviewInTaptap_android(const std::string& app_id)
{
    return Forward(false, [&](IReviewManager& review) { return review.ReviewInTaptap_android(LinkCheck::PercentEncode(app_id)); });
}

bool ReviewComponent::IsTaptapInstalled()
{
    return Forward(false, [](IReviewManager& review) { return review.IsTaptapInstalled(); });
}

}  // namespace Quillborne::AppComponent
