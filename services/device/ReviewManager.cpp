// Review links: checked values, formatted, handed to the link handler.
#include "services/device/ReviewManager.h"

#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"
#include "platform/device/DeviceApps.h"
#include "services/device/LinkCheck.h"

#include <exception>

namespace Quillborne::Framework::Review {

// Turns a package name or an app id into a store link and gives it to the system. Each value must
// pass its LinkCheck test before it is formatted, so it cannot add further parameters to the link.
void ReviewManager::ReviewInGooglePlay_android(const std::string& productName)
{
    if (!LinkCheck::IsPackageName(productName)) {
        Log::Error("ReviewManager: refused a product name that is not a package name: " +
                   LinkCheck::PercentEncode(productName));
        return;
    }
    Engine::DeviceApps::OpenURL(Utility::Text::Format(GooglePlayLinkFormat, productName));
}

bool ReviewManager::ReviewInTaptap_android(const std::string& app_id)
{
    // Asked before the id is checked, so without the app even a malformed id returns false with no
    // log entry.
    if (!IsTaptapInstalled()) return false;
    if (!LinkCheck::IsAppId(app_id)) {
        Log::Error("ReviewManager: refused an app id that is not digits: " + LinkCheck::PercentEncode(app_id));
        return false;
    }
    // True means that the link was handed over, not that a page was seen to open.
    Engine::DeviceApps::OpenURL(Utility::Text::Format(TaptapLinkFormat, app_id));
    return true;
}

bool ReviewManager::IsTaptapInstalled()
{
    try {
        return Engine::DeviceApps::GetPackageInfo(TaptapPackageName, 0).has_value();
    } catch (...) {
        return false;
    }
}

}  // namespace Quillborne::Framework::Review
