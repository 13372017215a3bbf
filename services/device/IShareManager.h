// The share module's interface: a screenshot or a text through the system share sheet.
#pragma once

#include "platform/device/ShareSheet.h"

#include <functional>
#include <string>

namespace Quillborne::Framework::Share {

// The share sheet's answer: the result and the text naming the chosen target.
using ShareResultCallback = Engine::ShareResultCallback;
using ScreenDoneCallback = std::function<void()>;

class IShareManager {
public:
    virtual ~IShareManager() = default;
    virtual void ShareCurrentScreenshot(ScreenDoneCallback screenDone, ShareResultCallback callback) = 0;
    virtual void ShareText(const std::string& content, ShareResultCallback callback) = 0;
};

}  // namespace Quillborne::Framework::Share
