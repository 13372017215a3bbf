// Where the analytics module hears of windows opening and closing. The window manager sits
// above the services, so the module names what it needs here and the UI layer fills it in
// (ui/windows/UISystemEventWindowSource).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Quillborne::Framework::DataAnalyze {

// Main thread only.
class IWindowEventSource {
public:
    // The window's scene-object name and its UI name.
    using WindowHandler = std::function<void(const std::string& objectName, const std::string& uiName)>;

    virtual ~IWindowEventSource() = default;
    // Each gives a token (never 0) that Unsubscribe takes back. A handler runs once the window
    // has opened / once its close has completed.
    [[nodiscard]] virtual std::uint64_t SubscribeOpened(WindowHandler handler) = 0;
    [[nodiscard]] virtual std::uint64_t SubscribeClosed(WindowHandler handler) = 0;
    // An unknown token does nothing.
    virtual void Unsubscribe(std::uint64_t token) = 0;
};

}  // namespace Quillborne::Framework::DataAnalyze
