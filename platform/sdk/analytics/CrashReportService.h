// The simulated crash-report service: exception capture with channel, version and user id.
// Every call is written to its journal as one JSON line ({"call": ..., then its arguments}).
#pragma once

#include "platform/sdk/analytics/JsonLineJournal.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Sdk {

// Main thread only.
class CrashReportService {
public:
    CrashReportService() = delete;

    enum class ReportLevel { Verbose, Debug, Info, Warning, Error, Fatal };

    struct Settings {
        std::string channel;
        std::string version;
        std::optional<std::string> user;
        double delaySeconds = 0;
        // Problems from this level upward are reported on their own.
        ReportLevel autoReportLevel = ReportLevel::Fatal;
        bool quitAfterReport = true;
        std::function<void(std::string_view)> logCallback;
    };

    static void SetDebug(bool debug);
    // The service's defaults for the rest of the settings.
    static Settings DefaultSettings(std::string_view channel, std::string_view version, std::optional<std::string> user,
                                    double delaySeconds);
    static void Start(std::string_view appId, const Settings& settings);
    static void SetExceptionCapture(bool enabled);
    static void SetUserId(std::string_view userId);

    static bool Started() { return s_started; }
    static const std::string& UserId() { return s_userId; }
    static JsonLineJournal& Journal() { return s_journal; }
    // As a new process: not started, no user, an empty journal.
    static void Reset();

    static std::string_view LevelName(ReportLevel level);

private:
    static inline bool s_started = false;
    static inline std::string s_userId;
    static inline JsonLineJournal s_journal;
};

}  // namespace Engine::Sdk
