/*
 * Builds a captured log message: the three-argument constructor reads the system clock and
 * delegates to the four-argument one, which moves its by-value strings into the fields.
 */
#include "debug/console/LogMsg.h"

#include <utility>

namespace Quillborne::DebugConsole {

Debugger::Console::LogMsg::LogMsg(Engine::LogType logType, std::string logMessage, std::string stackTrack)
    : LogMsg(logType, std::move(logMessage), std::move(stackTrack), Clock::now())
{
}

Debugger::Console::LogMsg::LogMsg(Engine::LogType logType, std::string logMessage, std::string stackTrack,
                                  Clock::time_point logTime)
    : m_logTime(logTime), m_logType(logType), m_logMessage(std::move(logMessage)), m_stackTrack(std::move(stackTrack))
{
}

}  // namespace Quillborne::DebugConsole
