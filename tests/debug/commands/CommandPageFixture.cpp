/*
 * Builds the surroundings of a page test, with a host in a world and a recording GUI backend, and
 * supplies the steps to draw, type, press and read the log. Input is handed to the backend first
 * and reaches the page in the following pass, so the input helpers end in Pass. FakeCommands
 * converts arguments in bind and records a call when the bound function runs.
 */
#include "tests/debug/commands/CommandPageFixture.h"

#include "platform/device/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/Gui.h"

#include <stdexcept>

namespace Quillborne::DebugConsole::Testing {

void CommandPageTest::SetUp()
{
    EngineTest::SetUp();
    // The GUI takes ownership; m_gui merely borrows the backend and is valid until TearDown
    // replaces it.
    m_gui = static_cast<Engine::RecordingGuiBackend*>(Engine::GUI::SetBackend(std::make_unique<Engine::RecordingGuiBackend>()));
    m_host = world().CreateObject("Host")->AddComponent<Debugger>();
    ASSERT_NE(m_host, nullptr);
}

void CommandPageTest::TearDown()
{
    Engine::GUI::SetBackend(nullptr);
    // The clipboard outlives the fixture, so text left in it would reach the next test.
    Engine::Clipboard::SetText("");
    EngineTest::TearDown();
}

void CommandPageTest::Pass(IWindow& page)
{
    Engine::GUI::BeginPass();
    page.OnWindowDraw();
    Engine::GUI::EndPass();
}

void CommandPageTest::TypeAndPass(IWindow& page, std::string_view text)
{
    // A field's id is its text as drawn, so it is taken from a pass of the page as it is now.
    Pass(page);
    const auto fields = m_gui->FindAll(Engine::GUIItemKind::TextField);
    ASSERT_EQ(fields.size(), 1u);
    m_gui->Type(fields.front()->id, text);
    Pass(page);
}

void CommandPageTest::PressAndPass(IWindow& page, std::string_view id)
{
    // A failed ASSERT leaves this helper, not the calling test, which goes on without the press.
    ASSERT_NE(m_gui->Find(id), nullptr) << id << " was not drawn";
    m_gui->Press(id);
    Pass(page);
}

std::vector<std::string> CommandPageTest::LoggedTexts(Engine::LogType type) const
{
    std::vector<std::string> texts;
    for (const LogLine& line : Logged())
        if (line.type == type) texts.push_back(line.text);
    return texts;
}

FakeCommands& FakeCommands::Add(std::string_view name, std::size_t arity,
                                std::optional<DebuggerButtonDebugAttribute> button,
                                std::optional<DebuggerSelectDebugAttribute> select,
                                std::optional<DebuggerCodeDebugAttribute> code)
{
    DebuggerCommand command{name, button, select, code, std::vector<std::string_view>(arity, "Int32"), {}};
    // Captures this, so the FakeCommands object must stay at its address while its commands are in
    // use.
    command.bind = [this, name, arity](std::span<const std::string_view> args) -> DebuggerCommand::Call {
        if (args.size() != arity) throw std::invalid_argument("Wrong number of arguments.");
        std::string call = std::string(name) + "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::int32_t value = 0;
            try {
                value = DebuggerCommandRegistry::ParseInt32(args[i]);
            } catch (const std::invalid_argument& e) {
                // Adds the zero-based position, which the parser cannot know.
                throw DebuggerArgumentError(i, "Int32", e.what());
            }
            call += (i == 0 ? "" : ",") + std::to_string(value);
        }
        call += ")";
        return [this, name, call](Debugger&) {
            // Recorded before the throw, so a failing command still counts as called.
            m_calls.push_back(call);
            Engine::Debug::Log("ran " + call);
            if (name == "Throws") throw std::runtime_error("boom");
        };
    };
    m_commands.push_back(std::move(command));
    return *this;
}

}  // namespace Quillborne::DebugConsole::Testing
