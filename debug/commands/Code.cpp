/*
 * Turns a typed line into a converted call on the debugger host. Awake sorts the commands with a
 * code mark into parallel arrays of names, words and descriptions, and completion and lookup rely
 * on one index meaning the same command in all three. A draw pass reads the field, refreshes the
 * matches if the text changed, then handles the buttons. Enter splits the line, finds its word,
 * checks the parameter count, converts the arguments and runs the call under RunGuarded. Until
 * OnWindowAwake has run there are no words to match.
 */
#include "debug/commands/Code.h"

#include "debug/commands/CommandGuard.h"
#include "debug/commands/CommandLine.h"
#include "platform/device/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/gui/Gui.h"

#include <algorithm>

namespace Quillborne::DebugConsole {

using Engine::GUI;
using Engine::GUILayout;
using Engine::Rect;

namespace {

// Expects a position counted from 1: argument index 0 arrives as 1 and gives "1st".
std::string_view OrdinalSuffix(std::size_t position)
{
    switch (position) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

}  // namespace

Debugger::Code::Code() : Code(DebuggerCommandRegistry::Commands()) {}
// The span does not own the table, and the names collected on awake are views as well, so the
// table must outlive the page.
Debugger::Code::Code(std::span<const DebuggerCommand> commands) : m_commands(commands)
{
    // Room for 20 lines up front, not a limit; the history can grow past it.
    m_typedCodeHistory.reserve(20);
}
Debugger::Code::~Code() = default;

void Debugger::Code::OnWindowAwake(std::span<const std::any>)
{
    // The mark pointer refers to the command inside the table, which stays unchanged while the
    // list is sorted and copied.
    struct Found {
        std::string_view name;
        const DebuggerCodeDebugAttribute* mark;
    };
    std::vector<Found> found;
    for (const DebuggerCommand& command : m_commands)
        if (command.code) found.push_back({command.name, &*command.code});
    // Lower priorities come first and the stable sort keeps table order among equals: the custom
    // commands at -1 precede UID_SHOW at 2.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.mark->Priority < b.mark->Priority; });
    // Cleared first so that a second awake rebuilds the arrays instead of appending duplicates.
    m_debugCodeMethodNames.clear();
    m_debugCodeCustomCodeArray.clear();
    m_debugCodeDescriptionArray.clear();
    for (const Found& f : found) {
        m_debugCodeMethodNames.push_back(f.name);
        // Typed lines are split at white space, so a word has to be free of it to arrive as one
        // part: "Add 100 Money" becomes "Add_100_Money".
        m_debugCodeCustomCodeArray.push_back(CommandLine::JoinWhiteSpaceRuns(f.mark->CustomCode, "_"));
        m_debugCodeDescriptionArray.emplace_back(f.mark->Description);
    }
}

void Debugger::Code::OnWindowDestroy() {}
void Debugger::Code::OnWindowEnter() {}
void Debugger::Code::OnWindowExit() {}
void Debugger::Code::OnWindowStay(float, float) {}

void Debugger::Code::OnWindowDraw()
{
    GUILayout::ScrollViewScope scroll(m_ScrollPosition);
    GUILayout::Label("<b>Code</b>", {.height = 30});
    m_displayedCode = GUILayout::TextField(m_displayedCode, MaxCodeLength, {.height = 25});
    // Also catches text changed by the recall and Clear buttons, which are handled further down
    // and so are noticed on the next draw.
    if (m_displayedCode != m_lastDisplayedCode) {
        m_showCodeScroll = true;
        m_lastDisplayedCode = m_displayedCode;
        RefreshCodeList();
    }
    if (!m_displayedCode.empty() && m_showCodeScroll) DrawCodeList();
    {
        GUILayout::HorizontalScope row;
        if (GUILayout::Button("<b><-</b>", {.width = 50, .height = 30})) RecallBack();
        if (GUILayout::Button("<b>-></b>", {.width = 50, .height = 30})) RecallForward();
        if (GUILayout::Button("<b>Clear</b>", {.width = 100, .height = 30})) Clear();
        if (GUILayout::Button("<b>Enter</b>", {.height = 30})) Enter();
    }
    // Drawn after the buttons, so an answer produced by Enter shows in the same pass.
    GUI::Label(Rect{220, 10, 100, 25}, m_inputAnswer, &m_inputAnswerStyle);
}

void Debugger::Code::DrawCodeList()
{
    // Rows are 25 high but the visible part grows by 20 per match, so longer lists scroll: 7
    // matches show 140 of 175. With no match both heights stay at 25.
    const float n = static_cast<float>(m_matchedCodeArray.size());
    const float shown = std::max(25.0f, 20.0f * n);
    GUI::ScrollViewScope list(Rect{5, 100, 420, shown}, scrollViewCodeVector, Rect{0, 0, 400, std::max(25.0f, 25.0f * n)});
    GUI::Box(Rect{0, 0, 400, shown}, "");
    for (std::size_t i = 0; i < m_matchedCodeArray.size(); ++i) {
        const float y = 25.0f * static_cast<float>(i);
        if (GUI::Button(Rect{0, y, 400, 25}, "")) {
            m_displayedCode = m_matchedCodeArray[i];
            // Recording the picked word as already seen keeps the next draw from taking it for an
            // edit and reopening the list.
            m_lastDisplayedCode = m_matchedCodeArray[i];
            m_showCodeScroll = false;
        }
        GUI::Label(Rect{5, y, 200, 25}, "<b>" + m_matchedCodeArray[i] + "</b>", &m_codeBackGroundStyle);
        GUI::Label(Rect{205, y, 200, 25}, "<b>" + m_matchedCodeDescription[i] + "</b>", &m_descriptionBackGroundStyle);
    }
}

// The history position k counts from 1; outside 1..length a press only puts k at the end.
void Debugger::Code::RecallBack()
{
    // With three lines and the index at 3, presses show the third, second and first line and leave
    // the index at 0. The next press sets it back to 3 without changing the text. An empty history
    // keeps it at 0.
    const int length = static_cast<int>(m_typedCodeHistory.size());
    if (m_typedCodeIndex >= 1 && m_typedCodeIndex <= length) {
        m_displayedCode = m_typedCodeHistory[m_typedCodeIndex - 1];
        --m_typedCodeIndex;
    } else {
        m_typedCodeIndex = length;
    }
}

void Debugger::Code::RecallForward()
{
    // Shows the line at the index before moving up. From 3 of 3 it shows the third line and leaves
    // 4, which the next press brings back to 3.
    const int length = static_cast<int>(m_typedCodeHistory.size());
    if (m_typedCodeIndex >= 1 && m_typedCodeIndex <= length) {
        m_displayedCode = m_typedCodeHistory[m_typedCodeIndex - 1];
        ++m_typedCodeIndex;
    } else {
        m_typedCodeIndex = length;
    }
}

void Debugger::Code::Clear()
{
    m_displayedCode.clear();
    m_inputAnswer.clear();
    // The typed lines are kept; the index returns to the end, so the next back press shows the
    // newest one.
    m_typedCodeIndex = static_cast<int>(m_typedCodeHistory.size());
}

void Debugger::Code::Enter()
{
    // A copy, because the same text is still needed for the command, the clipboard and the history
    // before the field is emptied.
    const std::string line = m_displayedCode;
    DealWithCustomCode(line);
    Engine::Clipboard::SetText(line);
    // Stored whatever the outcome, so a rejected line can be recalled and corrected. Repeated
    // lines are stored again.
    m_typedCodeHistory.push_back(line);
    m_typedCodeIndex = static_cast<int>(m_typedCodeHistory.size());
    m_displayedCode.clear();
}

void Debugger::Code::RefreshCodeList()
{
    m_matchedCodeArray.clear();
    m_matchedCodeDescription.clear();
    for (std::size_t i = 0; i < m_debugCodeCustomCodeArray.size(); ++i) {
        const std::string& word = m_debugCodeCustomCodeArray[i];
        // A prefix matches in either case, but a match further inside must have the exact case:
        // "add" and "Money" both find "Add_100_Money", "money" does not. The whole field is
        // compared, so a word followed by a parameter matches nothing.
        if (CommandLine::StartsWithIgnoringCase(word, m_displayedCode) || word.find(m_displayedCode) != std::string::npos) {
            m_matchedCodeArray.push_back(word);
            m_matchedCodeDescription.push_back(m_debugCodeDescriptionArray[i]);
        }
    }
}

void Debugger::Code::Answer(std::string answer)
{
    // The text is moved into the member first, so the log call has to read the member and not the
    // parameter.
    m_inputAnswer = std::move(answer);
    Engine::Debug::Log(m_inputAnswer);
}

void Debugger::Code::DealWithCustomCode(std::string_view code)
{
    const std::string_view line = CommandLine::Trim(code);
    const std::vector<std::string_view> parts = CommandLine::Split(line);
    if (parts.empty()) return;

    // Unlike completion this needs the exact word, case included. If two commands share a word,
    // the first in sorted order is taken.
    const auto word = std::find(m_debugCodeCustomCodeArray.begin(), m_debugCodeCustomCodeArray.end(), parts.front());
    if (word == m_debugCodeCustomCodeArray.end()) {
        Answer("No Such Code");
        return;
    }
    const std::string_view name = m_debugCodeMethodNames[static_cast<std::size_t>(word - m_debugCodeCustomCodeArray.begin())];
    const DebuggerCommand* command = DebuggerCommandRegistry::Find(m_commands, name);
    if (command == nullptr) {
        Answer("No Such Code");
        return;
    }
    // The extra one is the word itself: "AddMoney_Custom 5" has two parts for an arity of 1.
    // Checking here gives a count error its own answer, as the catch below handles conversion
    // errors alone.
    if (parts.size() != command->Arity() + 1) {
        Answer("Wrong Code, Reason: Number of Parameters");
        return;
    }

    // Binding converts the arguments without running anything, so a bad one is answered before the
    // host is touched. "AddMoney_Custom x" gives "The 1st parameter should be Int32".
    DebuggerCommand::Call call;
    try {
        call = command->bind(std::span(parts).subspan(1));
    } catch (const DebuggerArgumentError& e) {
        const std::size_t position = e.Index() + 1;
        Answer("The " + std::to_string(position) + std::string(OrdinalSuffix(position)) + " parameter should be " +
               std::string(e.TypeName()));
        Engine::Debug::LogWarning(std::string("Exception is : ") + e.what());
        return;
    }

    const std::string applied = "Apply Code: [" + std::string(line) + "]";
    // Answered before the command runs, so the answer stands whatever the command then does.
    Answer(applied + " Successful.");
    if (debugger == nullptr) return;
    // Assigned directly and not through Answer, because RunGuarded has already logged the failure.
    if (std::optional<std::string> failed = RunGuarded(applied, [&] { call(*debugger); })) m_inputAnswer = std::move(*failed);
}

}  // namespace Quillborne::DebugConsole
