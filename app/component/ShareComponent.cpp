// Sharing through the share module.
#include "app/component/ShareComponent.h"

namespace Quillborne::AppComponent {

using Framework::Share::IShareManager;

// Hands a screenshot or a text to the share module through Forward, capturing the caller's
// callbacks by reference so that they are moved on to the module instead of copied.
void ShareComponent::ShareCurrentScreenshot(ScreenDoneCallback screenDone, ShareResultCallback callback)
{
    Forward([&](IShareManager& share) { share.ShareCurrentScreenshot(std::move(screenDone), std::move(callback)); });
}

void ShareComponent::ShareText(const std::string& content, ShareResultCallback callback)
{
    Forward([&](IShareManager& share) { share.ShareText(content, std::move(callback)); });
}

}  // namespace Quillborne::AppComponent
