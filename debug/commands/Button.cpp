/*
 * Shows a debug page of buttons that run commands from a table. Awake picks the commands that
 * carry button data and sorts them into a list; each draw lays that list out in rows and passes a
 * pressed button's index on, to be turned back into a command name and run with the host. Until
 * awake the list is empty, so a draw shows only the heading.
 */
#include "debug/commands/Button.h"

#include "debug/commands/CommandGuard.h"
#include "platform/engine/Debug.h"
#include "platform/gui/Gui.h"

#include <algorithm>
#include <string>

namespace Quillborne::DebugConsole {

using Engine::GUILayout;

Debugger::Button::Button() : Button(DebuggerCommandRegistry::Commands()) {}
// Only a span is kept, so the command table must outlive the page.
Debugger::Button::Button(std::span<const DebuggerCommand> commands) : m_commands(commands) {}
Debugger::Button::~Button() = default;

int Debugger::Button::RowCount(int count, int perLine)
{
    if (count <= 0) return 0;
    perLine = std::max(perLine, 1);
    // Rounds up so a partly filled last row counts: 11 buttons at 5 per line give (11 + 4) / 5 =
    // 3.
    return (count + perLine - 1) / perLine;
}

std::vector<std::string_view> Debugger::Button::ButtonTexts() const
{
    std::vector<std::string_view> texts;
    for (const Entry& entry : m_debugButtonMethods) texts.push_back(entry.text);
    return texts;
}

void Debugger::Button::OnWindowAwake(std::span<const std::any>)
{
    struct Found {
        Entry entry;
        std::int32_t priority;
    };
    std::vector<Found> found;
    for (const DebuggerCommand& command : m_commands)
        if (command.button) found.push_back({{command.name, command.button->Description}, command.button->Priority});
    // Lower priority values come first; equal ones keep their table order because the sort is
    // stable.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.priority < b.priority; });
    // Without the clear, a second awake would list every button twice.
    m_debugButtonMethods.clear();
    for (const Found& f : found) m_debugButtonMethods.push_back(f.entry);
    if (m_numberOfButtonsPerLine <= 0) m_numberOfButtonsPerLine = 1;
}

void Debugger::Button::OnWindowDestroy() {}
void Debugger::Button::OnWindowEnter() {}
void Debugger::Button::OnWindowExit() {}
void Debugger::Button::OnWindowStay(float, float) {}

void Debugger::Button::OnWindowDraw()
{
    GUILayout::ScrollViewScope scroll(m_ScrollPosition);
    GUILayout::Label("<b>Button</b>");
    const int count = static_cast<int>(m_debugButtonMethods.size());
    // The public field can change after awake, so it is clamped again here, matching RowCount.
    const int perLine = std::max(m_numberOfButtonsPerLine, 1);
    const int rows = RowCount(count, perLine);
    for (int row = 0; row < rows; ++row) {
        GUILayout::VerticalScope box(Engine::GUI::Style("box"));
        GUILayout::HorizontalScope line;
        for (int place = 0; place < perLine; ++place) {
            const int number = row * perLine + place;
            // Skips the empty places of a short last row: with 7 buttons at 5 per line, row 1
            // stops after number 6.
            if (number >= count) continue;
            if (GUILayout::Button(m_debugButtonMethods[number].text, {.width = 100, .height = 30})) DealWithButton(number);
            GUILayout::Label("", {.width = 10});
        }
    }
}

void Debugger::Button::DealWithButton(int index)
{
    if (index < 0 || index >= static_cast<int>(m_debugButtonMethods.size())) return;
    RunParameterless(m_commands, m_debugButtonMethods[index].name, debugger, "button");
}

}  // namespace Quillborne::DebugConsole
