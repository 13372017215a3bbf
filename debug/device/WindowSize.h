// The window-size page: the full window's width and height and the console scale, changed
// while a repeat button is held or at once by a preset.
#pragma once

#include "debug/host/Debugger.h"
#include "debug/host/IWindow.h"
#include "platform/engine/Math.h"

namespace Quillborne::DebugConsole {

class Debugger::WindowSize final : public IWindow {
public:
    static constexpr float TitleWidth = 240;

    WindowSize();
    ~WindowSize() override;
    Debugger* debugger = nullptr;  // the host, set before registration
    void OnWindowAwake(std::span<const std::any> args) override;
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;

private:
    Engine::Vector2 m_ScrollPosition{};
};

}  // namespace Quillborne::DebugConsole
