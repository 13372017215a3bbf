// The typed command line of the Debug group: completion, history and typed arguments.
#pragma once

#include "debug/host/Debugger.h"
#include "debug/host/IWindow.h"

namespace Quillborne::DebugConsole {

class Debugger::Code final : public IWindow {
public:
    Code();
    ~Code() override;
    Debugger* debugger = nullptr;  // the host, set before registration
    void OnWindowAwake(std::span<const std::any> args) override;
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;
};

}  // namespace Quillborne::DebugConsole
