// The device page: device, screen and profiler figures, and on request a sample of the
// active scene's objects by memory size with probable duplicates highlighted.
#pragma once

#include "debug/host/Debugger.h"
#include "debug/host/IWindow.h"

namespace Quillborne::DebugConsole {

class Debugger::Billboard final : public IWindow {
public:
    Billboard();
    ~Billboard() override;

    void OnWindowAwake(std::span<const std::any> args) override;
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;
};

}  // namespace Quillborne::DebugConsole
