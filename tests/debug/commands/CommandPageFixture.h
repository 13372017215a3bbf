// Fixture of the command pages: a host component in a fresh world, the recording GUI backend,
// passes that draw one page, and a small table of stand-in commands that record their calls.
#pragma once

#include "debug/commands/DebuggerCommandRegistry.h"
#include "debug/host/Debugger.h"
#include "debug/host/IWindow.h"
#include "platform/gui/RecordingGuiBackend.h"
#include "tests/support/EngineFixture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::DebugConsole::Testing {

class CommandPageTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One GUI pass that draws only `page`.
    void Pass(IWindow& page);
    // Types into the page's text field and draws the pass that takes it.
    void TypeAndPass(IWindow& page, std::string_view text);
    // Presses the item of that id and draws the pass that takes it.
    void PressAndPass(IWindow& page, std::string_view id);

    // Engine log lines of one type since the test began.
    std::vector<std::string> LoggedTexts(Engine::LogType type) const;

    Engine::RecordingGuiBackend& gui() { return *m_gui; }
    Debugger& host() { return *m_host; }

private:
    Engine::RecordingGuiBackend* m_gui = nullptr;
    Debugger* m_host = nullptr;
};

// Stand-in commands over Int32 parameters: each call is recorded as "Name(1,2)" and logged as
// "ran Name(1,2)" at information level; a command named "Throws" fails with "boom" when it runs.
class FakeCommands {
public:
    FakeCommands& Add(std::string_view name, std::size_t arity, std::optional<DebuggerButtonDebugAttribute> button,
                      std::optional<DebuggerSelectDebugAttribute> select = std::nullopt,
                      std::optional<DebuggerCodeDebugAttribute> code = std::nullopt);
    std::span<const DebuggerCommand> Table() const { return m_commands; }
    const std::vector<std::string>& Calls() const { return m_calls; }

private:
    std::vector<DebuggerCommand> m_commands;
    std::vector<std::string> m_calls;
};

}  // namespace Quillborne::DebugConsole::Testing
