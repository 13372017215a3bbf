// A page of the debug console: a tab of the full window, or a group of further tabs.
#pragma once

#include <any>
#include <span>

namespace Quillborne::DebugConsole {

class IWindow {
public:
    virtual ~IWindow() = default;

    // Once, right after the page is registered and accepted.
    virtual void OnWindowAwake(std::span<const std::any> args) = 0;
    virtual void OnWindowDestroy() = 0;
    // The page's tab became, or stopped being, the selected one.
    virtual void OnWindowEnter() = 0;
    virtual void OnWindowExit() = 0;
    virtual void OnWindowStay(float deltaTime, float unscaledDeltaTime) = 0;
    // In every GUI pass while the full window shows and the page's tab is selected.
    virtual void OnWindowDraw() = 0;
};

}  // namespace Quillborne::DebugConsole
