// The static log front end: filters by level and hands each message to one
// pluggable helper. Silent until EnableLog installs the default helper.
#pragma once

#include "kernel/utility/Text.h"

#include <memory>
#include <string>
#include <string_view>

namespace Quillborne::Framework {

enum class LogLevel { Debug = 0, DebugR = 1, DebugG = 2, DebugB = 3, DebugC = 4, Screen = 5, Info = 6, Warning = 7, Error = 8, Fatal = 9 };

class Log {
public:
    // The lowest level family that passes.
    enum class LogFilter { logDebug = 0, logInfo = 1, logWarning = 2, logError = 3, logFatal = 4, logNone = 5 };

    class ILogHelper {
    public:
        virtual ~ILogHelper() = default;
        virtual void Log(LogLevel level, std::string_view message) = 0;
    };

    static LogFilter CurrentLogFilter();
    static void SetCurrentLogFilter(LogFilter filter);
    static bool IsLogDebug() { return CurrentLogFilter() <= LogFilter::logDebug; }
    static bool IsLogInfo() { return CurrentLogFilter() <= LogFilter::logInfo; }
    static bool IsLogWarning() { return CurrentLogFilter() <= LogFilter::logWarning; }
    static bool IsLogError() { return CurrentLogFilter() <= LogFilter::logError; }
    static bool IsLogFatal() { return CurrentLogFilter() <= LogFilter::logFatal; }

    // Writes "EnableLog" to the engine log, sets the filter and installs a new DefaultLogHelper.
    static void EnableLog(LogFilter filter);
    // Installs any helper (null uninstalls): the log goes silent again without one.
    static void SetLogHelper(std::shared_ptr<ILogHelper> helper);
    static std::shared_ptr<ILogHelper> GetLogHelper();

    template <typename T>
    static void Error(const T& message) { Write(LogLevel::Error, message); }
    template <typename A>
    static void Error(std::string_view format, const A& arg0) { WriteFormat(LogLevel::Error, format, arg0); }
    template <typename T>
    static void Fatal(const T& message) { Write(LogLevel::Fatal, message); }
    template <typename A>
    static void Fatal(std::string_view format, const A& arg0) { WriteFormat(LogLevel::Fatal, format, arg0); }

    // Any level, for code that reaches the levels below Error (they have no entry point of their own).
    template <typename T>
    static void Write(LogLevel level, const T& message)
    {
        if (auto helper = GetLogHelper()) helper->Log(level, Utility::Text::Format("{0}", message));
    }

    template <typename A>
    static std::string Format(std::string_view format, const A& arg0) { return Utility::Text::Format(format, arg0); }

private:
    template <typename A>
    static void WriteFormat(LogLevel level, std::string_view format, const A& arg0)
    {
        // Nothing is formatted without a helper.
        if (auto helper = GetLogHelper()) helper->Log(level, Utility::Text::Format(format, arg0));
    }
};

// Writes to the engine log; a fatal message is thrown as a plain runtime error.
class DefaultLogHelper final : public Log::ILogHelper {
public:
    void Log(LogLevel level, std::string_view message) override;
};

}  // namespace Quillborne::Framework
