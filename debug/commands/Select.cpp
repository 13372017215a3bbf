/*
 * Offers the commands with a select mark in a drop-down list and runs the chosen one on the host.
 * Awake fills two parallel arrays, names and entry texts, and the selected index refers to both.
 * Drawing toggles the list, records a click on an entry and passes the index to DealWithSelect
 * when Enter is pressed. Choosing an entry therefore runs nothing by itself.
 */
#include "debug/commands/Select.h"

#include "debug/commands/CommandGuard.h"
#include "platform/engine/Debug.h"
#include "platform/gui/Gui.h"

#include <algorithm>

namespace Quillborne::DebugConsole {

using Engine::GUI;
using Engine::GUILayout;
using Engine::Rect;

Debugger::Select::Select() : Select(DebuggerCommandRegistry::Commands()) {}
Debugger::Select::Select(std::span<const DebuggerCommand> commands) : m_commands(commands) {}
Debugger::Select::~Select() = default;

void Debugger::Select::OnWindowAwake(std::span<const std::any>)
{
    struct Found {
        std::string_view name;
        std::string_view text;
        std::int32_t priority;
    };
    std::vector<Found> found;
    for (const DebuggerCommand& command : m_commands)
        if (command.select) found.push_back({command.name, command.select->Description, command.select->Priority});
    // Entries of equal priority keep their table order, so the four marked commands, all at -1,
    // appear as they were declared.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.priority < b.priority; });
    // Emptied first so that another awake does not list the entries twice.
    m_debugSelectMethodNames.clear();
    m_debugSelectDescriptionArray.clear();
    for (const Found& f : found) {
        m_debugSelectMethodNames.push_back(f.name);
        m_debugSelectDescriptionArray.emplace_back(f.text);
    }
}

void Debugger::Select::OnWindowDestroy() {}
void Debugger::Select::OnWindowEnter() {}
void Debugger::Select::OnWindowExit() {}
void Debugger::Select::OnWindowStay(float, float) {}

void Debugger::Select::OnWindowDraw()
{
    GUILayout::ScrollViewScope scroll(m_ScrollPosition);
    GUILayout::Label("<b>Select</b>");
    if (GUILayout::Button("")) m_selectShow = !m_selectShow;
    const int count = static_cast<int>(m_debugSelectDescriptionArray.size());
    if (m_selectShow) {
        // The content is at least as high as the 100 high view: 3 entries give 100, while 6 give
        // 150 and have to be scrolled.
        const float height = std::max(100.0f, 25.0f * static_cast<float>(count));
        GUI::ScrollViewScope list(Rect{5, 90, 400, 100}, scrollViewSelectVector, Rect{0, 0, 380, height});
        GUI::Box(Rect{0, 0, 400, height}, "");
        for (int i = 0; i < count; ++i) {
            const float y = 25.0f * static_cast<float>(i);
            if (GUI::Button(Rect{0, y, 400, 25}, "")) {
                // The list closes on the next draw; this pass still draws the remaining entries.
                // The index is a place in the sorted list, not in the command table.
                m_selectIndexNumber = i;
                m_selectShow = false;
            }
            GUI::Label(Rect{5, y, 400, 25}, "<b>" + m_debugSelectDescriptionArray[i] + "</b>", &m_backGroundStyle);
        }
    } else {
        // With no select command at all the button stays blank.
        const bool chosen = m_selectIndexNumber >= 0 && m_selectIndexNumber < count;
        GUI::Label(Rect{5, 30, 400, 25}, chosen ? std::string_view(m_debugSelectDescriptionArray[m_selectIndexNumber]) : "");
    }
    GUILayout::HorizontalScope row;
    // Works while the list is open too, with the last chosen index. That index starts at 0, so
    // Enter without a choice runs the first entry.
    if (GUILayout::Button("<b>Enter</b>", {.height = 30})) DealWithSelect(m_selectIndexNumber);
}

void Debugger::Select::DealWithSelect(int index)
{
    // Covers an empty list, where the initial index 0 is already out of range.
    if (index < 0 || index >= static_cast<int>(m_debugSelectMethodNames.size())) return;
    // The sorted index is turned back into a command name: with the host's table, index 2 shows
    // "Add 100 Card" and runs AddCardNum.
    RunParameterless(m_commands, m_debugSelectMethodNames[index], debugger, "Select");
}

}  // namespace Quillborne::DebugConsole
