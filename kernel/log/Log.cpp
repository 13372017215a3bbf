/*
 * Holds the process-wide log filter and the installed helper, and supplies the helper that
 * forwards messages to the engine log. The front end passes a message to the helper unfiltered;
 * the default helper then compares its level with the filter. Both globals are atomic, so they can
 * be swapped while other threads log.
 */
#include "kernel/log/Log.h"

#include "platform/engine/Debug.h"

#include <atomic>
#include <stdexcept>

namespace Quillborne::Framework {

namespace {

std::atomic<Log::LogFilter> s_filter{Log::LogFilter::logInfo};
// A caller works on its own loaded shared_ptr, so a helper replaced in mid-call lives until that
// call returns.
std::atomic<std::shared_ptr<Log::ILogHelper>> s_helper;

}  // namespace

Log::LogFilter Log::CurrentLogFilter() { return s_filter.load(std::memory_order_relaxed); }

void Log::SetCurrentLogFilter(LogFilter filter) { s_filter.store(filter, std::memory_order_relaxed); }

void Log::EnableLog(LogFilter filter)
{
    Engine::Debug::Log("EnableLog");
    SetCurrentLogFilter(filter);
    SetLogHelper(std::make_shared<DefaultLogHelper>());
}

void Log::SetLogHelper(std::shared_ptr<ILogHelper> helper) { s_helper.store(std::move(helper)); }

std::shared_ptr<Log::ILogHelper> Log::GetLogHelper() { return s_helper.load(); }

void DefaultLogHelper::Log(LogLevel level, std::string_view message)
{
    using Framework::Log;
    auto colored = [&](std::string_view color) {
        if (Log::IsLogDebug())
            Engine::Debug::Log(Utility::Text::Format("<color={0}>{1}</color>", color, message));
    };
    switch (level) {
    case LogLevel::Debug:
        if (Log::IsLogDebug()) Engine::Debug::Log(message);
        break;
    case LogLevel::DebugR: colored("red"); break;
    case LogLevel::DebugG: colored("green"); break;
    case LogLevel::DebugB: colored("blue"); break;
    case LogLevel::DebugC: colored("cyan"); break;
    // Written whatever the filter is, even logNone.
    case LogLevel::Screen: Engine::Debug::LogAssertion(message); break;
    case LogLevel::Info:
        if (Log::IsLogInfo()) Engine::Debug::Log(message);
        break;
    case LogLevel::Warning:
        if (Log::IsLogWarning()) Engine::Debug::LogWarning(message);
        break;
    case LogLevel::Error:
        if (Log::IsLogError()) Engine::Debug::LogError(message);
        break;
    case LogLevel::Fatal:
        // The exception leaves through the Log::Fatal call; under logNone (5 <= 4 is false) the
        // message is dropped and nothing is thrown.
        if (Log::IsLogFatal()) throw std::runtime_error(std::string(message));
        break;
    }
}

}  // namespace Quillborne::Framework
