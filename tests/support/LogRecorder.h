// Installs a log helper that records every message for the life of the object, and
// puts the previous helper and filter back afterwards.
#pragma once

#include "kernel/log/Log.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quillborne::Testing {

class LogRecorder {
public:
    struct Line {
        Framework::LogLevel level;
        std::string text;
    };

    explicit LogRecorder(Framework::Log::LogFilter filter = Framework::Log::LogFilter::logDebug);
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<Line> Lines() const;
    std::vector<std::string> Texts(Framework::LogLevel level) const;
    std::vector<std::string> Errors() const { return Texts(Framework::LogLevel::Error); }
    bool Contains(const std::string& text) const;
    void Clear();

private:
    class Helper;
    std::shared_ptr<Helper> m_helper;
    std::shared_ptr<Framework::Log::ILogHelper> m_previous;
    Framework::Log::LogFilter m_previousFilter;
};

}  // namespace Quillborne::Testing
