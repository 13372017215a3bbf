// One message the log page captured: when it came, its kind (assert and exception already
// folded into error), its text and the stack trace delivered with it.
#pragma once

#include "debug/console/Console.h"
#include "platform/engine/Debug.h"

#include <chrono>
#include <string>

namespace Quillborne::DebugConsole {

class Debugger::Console::LogMsg {
public:
    using Clock = std::chrono::system_clock;

    // Stamped now.
    LogMsg(Engine::LogType logType, std::string logMessage, std::string stackTrack);
    LogMsg(Engine::LogType logType, std::string logMessage, std::string stackTrack, Clock::time_point logTime);

    Clock::time_point LogTime() const { return m_logTime; }
    Engine::LogType LogType() const { return m_logType; }
    const std::string& LogMessage() const { return m_logMessage; }
    const std::string& StackTrack() const { return m_stackTrack; }

private:
    Clock::time_point m_logTime;
    Engine::LogType m_logType;
    std::string m_logMessage;
    std::string m_stackTrack;
};

}  // namespace Quillborne::DebugConsole
