// The typed command line of the Debug group: completion, history and typed arguments.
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

class Debugger::Code final : public IWindow {
public:
    static constexpr int MaxCodeLength = 100;  // characters (code points) of the field

    Code();
    // A page over another command table than the host's (the commands still run on the host).
    explicit Code(std::span<const DebuggerCommand> commands);
    ~Code() override;
    Debugger* debugger = nullptr;  // the host, set before registration
    // Scene-set: the completion words, their descriptions and the answer.
    Engine::GUIStyle m_codeBackGroundStyle;
    Engine::GUIStyle m_descriptionBackGroundStyle;
    Engine::GUIStyle m_inputAnswerStyle;

    // What the page shows and remembers, for tests and tools.
    const std::vector<std::string>& CustomCodes() const { return m_debugCodeCustomCodeArray; }
    const std::vector<std::string>& MatchedCodes() const { return m_matchedCodeArray; }
    bool CodeListShown() const { return m_showCodeScroll; }
    const std::string& DisplayedCode() const { return m_displayedCode; }
    const std::vector<std::string>& TypedCodeHistory() const { return m_typedCodeHistory; }
    int TypedCodeIndex() const { return m_typedCodeIndex; }
    const std::string& InputAnswer() const { return m_inputAnswer; }

    void OnWindowAwake(std::span<const std::any> args) override;
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;

private:
    void DrawCodeList();
    void RecallBack();
    void RecallForward();
    void Clear();
    void Enter();
    void RefreshCodeList();
    void DealWithCustomCode(std::string_view code);
    void Answer(std::string answer);

    std::span<const DebuggerCommand> m_commands;
    std::vector<std::string_view> m_debugCodeMethodNames;
    std::vector<std::string> m_debugCodeCustomCodeArray;
    std::vector<std::string> m_debugCodeDescriptionArray;
    std::vector<std::string> m_matchedCodeArray;
    std::vector<std::string> m_matchedCodeDescription;
    bool m_showCodeScroll = false;
    Engine::Vector2 m_ScrollPosition;
    Engine::Vector2 scrollViewCodeVector;
    std::string m_displayedCode;
    std::string m_lastDisplayedCode;
    std::vector<std::string> m_typedCodeHistory;
    int m_typedCodeIndex = 0;
    std::string m_inputAnswer;
};

}  // namespace Quillborne::DebugConsole
