#include "debug/console/Console.h"

#include "debug/console/LogMsg.h"
#include "debug/host/ColoredText.h"
#include "platform/device/Clipboard.h"
#include "platform/engine/Clock.h"
#include "platform/gui/Gui.h"

#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Quillborne::DebugConsole {

namespace {

using SystemClock = std::chrono::system_clock;

Engine::LogType StoredKind(Engine::LogType type)
{
    return type == Engine::LogType::Assert || type == Engine::LogType::Exception ? Engine::LogType::Error : type;
}

Engine::Color GetLogMsgColor(Engine::LogType type)
{
    switch (type) {
    case Engine::LogType::Warning: return ColorYellow;
    case Engine::LogType::Log: return ColorWhite;
    default: return ColorRed;
    }
}

void AppendNumber(std::string& out, long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendTwoDigits(std::string& out, int value)
{
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// "<color=#rrggbbaa>[HH:mm:ss.fff]message</color>", local time.
std::string GetLogMsgString(const Debugger::Console::LogMsg& msg)
{
    const Engine::LocalDateTime local = Engine::Clock::ToLocal(msg.LogTime());

    std::string out;
    out.reserve(40 + msg.LogMessage().size());
    out += "<color=#";
    out += ColorHex(GetLogMsgColor(msg.LogType()));
    out += ">[";
    AppendTwoDigits(out, local.hour);
    out.push_back(':');
    AppendTwoDigits(out, local.minute);
    out.push_back(':');
    AppendTwoDigits(out, local.second);
    out.push_back('.');
    out.push_back(static_cast<char>('0' + local.millisecond / 100));
    AppendTwoDigits(out, local.millisecond % 100);
    out.push_back(']');
    out += msg.LogMessage();
    out += "</color>";
    return out;
}

// Entries collapse when kind, message and stack trace are all equal. The three are compared
// as separate texts: joined into one, message "ab" with stack "c" would pass for message "a"
// with stack "bc".
struct CollapseKey {
    Engine::LogType kind;
    // Point into the newest entry of the group, which lives as long as the group does.
    mutable std::string_view message;
    mutable std::string_view stack;
    std::size_t hash;

    bool operator==(const CollapseKey& o) const
    {
        return hash == o.hash && kind == o.kind && message == o.message && stack == o.stack;
    }
};

struct CollapseKeyHash {
    std::size_t operator()(const CollapseKey& key) const { return key.hash; }
};

std::size_t HashKey(Engine::LogType kind, std::string_view message, std::string_view stack)
{
    std::size_t h = std::hash<std::string_view>{}(message);
    h ^= std::hash<std::string_view>{}(stack) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::size_t>(kind) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// How many kept entries share a key, and which of them is the newest (the one drawn).
struct CollapseGroup {
    int count = 0;
    std::uint64_t newest = 0;
};

const std::string kBoxStyle = "box";

}  // namespace

// What never changes once an entry is captured is worked out then: its line text and its
// collapse group, whose count follows every capture, trim and clear.
struct Debugger::Console::Lines {
    struct Entry {
        std::uint64_t seq;
        LogMsg msg;
        std::string line;
        std::size_t keyHash;
        CollapseGroup* group;
    };

    std::deque<Entry> entries;
    // Node-based: the groups' addresses stay put while others come and go.
    std::unordered_map<CollapseKey, CollapseGroup, CollapseKeyHash> groups;
    std::uint64_t nextSeq = 1;
    // Entries of each stored kind, kept as entries come and go.
    int infos = 0, warnings = 0, errors = 0;
    // The toggle text of a line, reused from pass to pass.
    std::string text;

    int& CountOf(Engine::LogType kind)
    {
        return kind == Engine::LogType::Log ? infos : kind == Engine::LogType::Warning ? warnings : errors;
    }

    static CollapseKey KeyOf(const Entry& e)
    {
        return {e.msg.LogType(), e.msg.LogMessage(), e.msg.StackTrack(), e.keyHash};
    }

    void Append(LogMsg msg)
    {
        const std::size_t hash = HashKey(msg.LogType(), msg.LogMessage(), msg.StackTrack());
        std::string line = GetLogMsgString(msg);
        entries.push_back({nextSeq++, std::move(msg), std::move(line), hash, nullptr});
        Entry& added = entries.back();
        auto [it, inserted] = groups.try_emplace(KeyOf(added));
        // Repoint the key at the newest entry: the oldest of the group goes first when trimmed.
        it->first.message = added.msg.LogMessage();
        it->first.stack = added.msg.StackTrack();
        ++it->second.count;
        it->second.newest = added.seq;
        added.group = &it->second;
        ++CountOf(added.msg.LogType());
    }

    void DropOldest()
    {
        Entry& e = entries.front();
        if (--e.group->count == 0) groups.erase(KeyOf(e));
        --CountOf(e.msg.LogType());
        entries.pop_front();
    }

    void Clear()
    {
        entries.clear();
        groups.clear();
        infos = warnings = errors = 0;
    }

    const Entry* Find(std::uint64_t seq) const
    {
        if (seq == 0 || entries.empty() || seq < entries.front().seq) return nullptr;
        const std::uint64_t index = seq - entries.front().seq;
        return index < entries.size() ? &entries[index] : nullptr;
    }
};

Debugger::Console::Console() : m_lines(std::make_unique<Lines>()) {}

Debugger::Console::~Console()
{
    // A page destroyed without OnWindowDestroy must still never be called back.
    if (m_listener != 0) Engine::Debug::RemoveListener(m_listener);
}

void Debugger::Console::OnWindowAwake(std::span<const std::any>)
{
    if (m_listener != 0) Engine::Debug::RemoveListener(m_listener);
    m_listener = Engine::Debug::AddListener(
        [this](const std::string& text, const std::string& stackTrace, Engine::LogType type) {
            OnLogMessageReceived(text, stackTrace, type);
        });
    if (m_maxLines < 0) m_maxLines = 0;
}

void Debugger::Console::OnWindowDestroy()
{
    if (m_listener != 0) Engine::Debug::RemoveListener(m_listener);
    m_listener = 0;
    Clear();
}

void Debugger::Console::OnWindowEnter() {}
void Debugger::Console::OnWindowExit() {}
void Debugger::Console::OnWindowStay(float, float) {}

void Debugger::Console::SetClock(Clock clock) { m_clock = std::move(clock); }

std::size_t Debugger::Console::LogCount() const { return m_lines->entries.size(); }

const Debugger::Console::LogMsg& Debugger::Console::LogAt(std::size_t index) const
{
    if (index >= m_lines->entries.size()) throw std::out_of_range("Log index is out of range.");
    return m_lines->entries[index].msg;
}

void Debugger::Console::OnLogMessageReceived(const std::string& logMessage, const std::string& stackTrace,
                                             Engine::LogType logType)
{
    const SystemClock::time_point now = m_clock ? m_clock() : SystemClock::now();
    m_lines->Append(LogMsg(StoredKind(logType), logMessage, stackTrace, now));
    while (!m_lines->entries.empty() && static_cast<long long>(m_lines->entries.size()) > m_maxLines) {
        m_lines->DropOldest();
    }
}

// The counts shown are those of this moment: a Clear later in the pass shows in the next one.
void Debugger::Console::RefreshCount()
{
    m_infoCount = m_lines->infos;
    m_warningCount = m_lines->warnings;
    m_errorCount = m_lines->errors;
}

void Debugger::Console::Clear() { m_lines->Clear(); }

void Debugger::Console::OnWindowDraw()
{
    RefreshCount();
    DrawToolRow();
    DrawLineList();
    DrawDetailPane();
}

void Debugger::Console::DrawToolRow()
{
    const auto filterText = [](std::string_view kind, int count) {
        std::string text(kind);
        text += " (";
        AppendNumber(text, count);
        text += ") \t";
        return text;
    };
    Engine::GUILayout::HorizontalScope row;
    Engine::GUILayout::FlexibleSpace();
    if (Engine::GUILayout::Button("Clear", {.width = 100})) Clear();
    m_collapse = Engine::GUILayout::Toggle(m_collapse, "Collapse", {.width = 120});
    m_infoFilter = Engine::GUILayout::Toggle(m_infoFilter, filterText("Info", m_infoCount), {.width = 80});
    m_warningFilter = Engine::GUILayout::Toggle(m_warningFilter, filterText("Warning", m_warningCount), {.width = 100});
    m_errorFilter = Engine::GUILayout::Toggle(m_errorFilter, filterText("Error", m_errorCount), {.width = 100});
    Engine::GUILayout::FlexibleSpace();
    m_lockScroll = Engine::GUILayout::Toggle(m_lockScroll, "Lock Scroll", {.width = 100});
}

void Debugger::Console::DrawLineList()
{
    Engine::GUILayout::VerticalScope group(Engine::GUI::Style(kBoxStyle));
    if (m_lockScroll) m_logScrollPosition.y = std::numeric_limits<float>::max();
    Engine::GUILayout::ScrollViewScope view(m_logScrollPosition, {.height = 200});
    Lines& lines = *m_lines;
    if (lines.entries.empty()) {
        m_selectedLog = 0;
        return;
    }
    bool lineOn = false;
    // By index, reading nothing of an entry after its toggle: drawing may log, and a capture
    // then may append to (and trim) the list under the walk.
    for (std::size_t i = 0; i < lines.entries.size(); ++i) {
        const Lines::Entry& e = lines.entries[i];
        const Engine::LogType kind = e.msg.LogType();
        const bool shown = kind == Engine::LogType::Log ? m_infoFilter
                           : kind == Engine::LogType::Warning ? m_warningFilter
                                                              : m_errorFilter;
        if (!shown) continue;
        std::string_view text = e.line;
        if (m_collapse) {
            if (e.group->newest != e.seq) continue;
            lines.text.clear();
            lines.text.push_back('[');
            AppendNumber(lines.text, e.group->count);
            lines.text += "] ";
            lines.text += e.line;
            lines.text.push_back(' ');
            text = lines.text;
        }
        const std::uint64_t seq = e.seq;
        const bool selected = seq == m_selectedLog;
        if (Engine::GUILayout::Toggle(selected, text)) {
            lineOn = true;
            if (!selected) {
                m_selectedLog = seq;
                m_stackScrollPosition = {0, 0};
            }
        }
    }
    if (!lineOn) m_selectedLog = 0;
}

void Debugger::Console::DrawDetailPane()
{
    Engine::GUILayout::VerticalScope group(Engine::GUI::Style(kBoxStyle));
    Engine::GUILayout::ScrollViewScope view(m_stackScrollPosition, {.height = 100});
    const Lines::Entry* selected = m_lines->Find(m_selectedLog);
    if (selected == nullptr) return;
    // Copies: the clipboard or the backend may log, and a capture may trim this entry.
    const std::string message = selected->msg.LogMessage();
    const std::string stack = selected->msg.StackTrack();
    {
        Engine::GUILayout::HorizontalScope row;
        Engine::GUILayout::Label(ColoredText(GetLogMsgColor(selected->msg.LogType()), message));
        if (Engine::GUILayout::Button("COPY", {.width = 60, .height = 30})) {
            std::string copied = message;
            copied += "\n\n";
            copied += stack;
            Engine::Clipboard::SetText(copied);
        }
    }
    Engine::GUILayout::Label(stack);
}

}  // namespace Quillborne::DebugConsole
