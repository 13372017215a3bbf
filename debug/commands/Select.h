// The drop-down list of the Debug group's commands with its "<b>Enter</b>" button.
#pragma once

#include "debug/host/Debugger.h"
#include "debug/host/IWindow.h"

namespace Quillborne::DebugConsole {

class Debugger::Select final : public IWindow {
public:
    Select();
    ~Select() override;
    Debugger* debugger = nullptr;  // the host, set before registration
    void OnWindowAwake(std::span<const std::any> args) override;
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;
};

}  // namespace Quillborne::DebugConsole
