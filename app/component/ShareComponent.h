// The share component: a screenshot or a text through the system share sheet.
#pragma once

#include "app/component/ModuleComponent.h"
#include "services/device/IShareManager.h"

#include <string>
#include <string_view>

namespace Quillborne::AppComponent {

class ShareComponent final : public ModuleComponent<ShareComponent, Framework::Share::IShareManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Share manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;

    using ScreenDoneCallback = Framework::Share::ScreenDoneCallback;
    using ShareResultCallback = Framework::Share::ShareResultCallback;

    // Captured at the end of the current frame; `screenDone` once the picture is taken.
    void ShareCurrentScreenshot(ScreenDoneCallback screenDone = {}, ShareResultCallback callback = {});
    void ShareText(const std::string& content, ShareResultCallback callback = {});
};

}  // namespace Quillborne::AppComponent
