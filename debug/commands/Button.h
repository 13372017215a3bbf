// One button per command of the Debug group, m_numberOfButtonsPerLine to a row.
#pragma once

#include "debug/host/Debugger.h"
#include "debug/host/IWindow.h"

namespace Quillborne::DebugConsole {

class Debugger::Button final : public IWindow {
public:
    Button();
    ~Button() override;
    Debugger* debugger = nullptr;  // the host, set before registration
    void OnWindowAwake(std::span<const std::any> args) override;
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;
};

}  // namespace Quillborne::DebugConsole
