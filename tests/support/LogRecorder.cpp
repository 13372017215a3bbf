/*
 * Swaps in a log helper that stores the messages it receives in a mutex-guarded list, and reads
 * that list back for tests. Lines copies the list under the lock, so Texts and Contains search a
 * snapshot while other threads may go on logging. Recorders that overlap must be destroyed in
 * reverse order of creation, since each puts back the helper and filter it found.
 */
#include "tests/support/LogRecorder.h"

#include <algorithm>

namespace Quillborne::Testing {

class LogRecorder::Helper final : public Framework::Log::ILogHelper {
public:
    void Log(Framework::LogLevel level, std::string_view message) override
    {
        std::lock_guard lock(mutex);
        // The text is copied because the characters behind the view need not outlive this call.
        lines.push_back({level, std::string(message)});
    }

    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogRecorder::LogRecorder(Framework::Log::LogFilter filter)
    : m_helper(std::make_shared<Helper>()), m_previous(Framework::Log::GetLogHelper()),
      m_previousFilter(Framework::Log::CurrentLogFilter())
{
    Framework::Log::SetCurrentLogFilter(filter);
    Framework::Log::SetLogHelper(m_helper);
}

LogRecorder::~LogRecorder()
{
    Framework::Log::SetLogHelper(m_previous);
    Framework::Log::SetCurrentLogFilter(m_previousFilter);
}

std::vector<LogRecorder::Line> LogRecorder::Lines() const
{
    std::lock_guard lock(m_helper->mutex);
    return m_helper->lines;
}

std::vector<std::string> LogRecorder::Texts(Framework::LogLevel level) const
{
    std::vector<std::string> out;
    for (auto& line : Lines())
        if (line.level == level) out.push_back(line.text);
    return out;
}

bool LogRecorder::Contains(const std::string& text) const
{
    auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

void LogRecorder::Clear()
{
    std::lock_guard lock(m_helper->mutex);
    m_helper->lines.clear();
}

}  // namespace Quillborne::Testing
