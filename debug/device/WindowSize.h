// The window-size page: the full window's width and height and the console scale.
#pragma once

#include "debug/host/Debugger.h"
#include "debug/host/IWindow.h"

namespace Quillborne::DebugConsole {

class Debugger::WindowSize final : public IWindow {
public:
    WindowSize();
    ~WindowSize() override;
    Debugger* debugger = nullptr;  // the host, set before registration
    void OnWindowAwake(std::span<const std::any> args) override;
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;
};

}  // namespace Quillborne::DebugConsole
