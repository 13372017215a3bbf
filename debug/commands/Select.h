// The drop-down list of the Debug group's commands with its "<b>Enter</b>" button.
#pragma once

#include "debug/commands/DebuggerCommandRegistry.h"
#include "debug/host/Debugger.h"
#include "debug/host/IWindow.h"
#include "platform/engine/Math.h"
#include "platform/gui/GuiTypes.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::DebugConsole {

class Debugger::Select final : public IWindow {
public:
    Select();
    // A page over another command table than the host's (the commands still run on the host).
    explicit Select(std::span<const DebuggerCommand> commands);
    ~Select() override;
    Debugger* debugger = nullptr;  // the host, set before registration
    Engine::GUIStyle m_backGroundStyle;  // scene-set: the entries of the open list

    // The entry texts in list order (empty until awake), the chosen entry and whether the
    // list is open.
    const std::vector<std::string>& EntryTexts() const { return m_debugSelectDescriptionArray; }
    int SelectedIndex() const { return m_selectIndexNumber; }
    bool ListShown() const { return m_selectShow; }

    void OnWindowAwake(std::span<const std::any> args) override;
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;

private:
    void DealWithSelect(int index);

    std::span<const DebuggerCommand> m_commands;
    std::vector<std::string_view> m_debugSelectMethodNames;
    std::vector<std::string> m_debugSelectDescriptionArray;
    int m_selectIndexNumber = 0;
    bool m_selectShow = false;
    Engine::Vector2 m_ScrollPosition;
    Engine::Vector2 scrollViewSelectVector;
};

}  // namespace Quillborne::DebugConsole
