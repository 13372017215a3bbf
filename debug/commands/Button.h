// One button per command of the Debug group, m_numberOfButtonsPerLine to a row.
#pragma once

#include "debug/commands/DebuggerCommandRegistry.h"
#include "debug/host/Debugger.h"
#include "debug/host/IWindow.h"
#include "platform/engine/Math.h"

#include <span>
#include <string_view>
#include <vector>

namespace Quillborne::DebugConsole {

class Debugger::Button final : public IWindow {
public:
    Button();
    // A page over another command table than the host's (the commands still run on the host).
    explicit Button(std::span<const DebuggerCommand> commands);
    ~Button() override;
    Debugger* debugger = nullptr;  // the host, set before registration
    int m_numberOfButtonsPerLine = 5;  // scene-set; 0 or less reads as 1 once awake

    // Rows for `count` buttons at `perLine` to a row.
    static int RowCount(int count, int perLine);
    // The button texts in the order they are drawn (empty until awake).
    std::vector<std::string_view> ButtonTexts() const;

    void OnWindowAwake(std::span<const std::any> args) override;
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;

private:
    struct Entry {
        std::string_view name;
        std::string_view text;
    };
    void DealWithButton(int index);

    std::span<const DebuggerCommand> m_commands;
    std::vector<Entry> m_debugButtonMethods;
    Engine::Vector2 m_ScrollPosition;
};

}  // namespace Quillborne::DebugConsole
