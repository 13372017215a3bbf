/*
 * Imitates a crash-report service by turning each configuring call into one JSON line in a shared
 * static journal. Start and SetUserId also update the static state that the header's getters
 * return. No call here checks that Start came first, so the journal shows the order the caller
 * really used.
 */
#include "platform/sdk/analytics/CrashReportService.h"

namespace Engine::Sdk {

namespace {

using Json = nlohmann::ordered_json;

// The ordered JSON type keeps members in insertion order, so setting "call" here puts it first on
// every line.
Json Call(std::string_view call)
{
    Json line = Json::object();
    line["call"] = call;
    return line;
}

}  // namespace

// The names are string literals, so the returned view stays valid for the whole run.
std::string_view CrashReportService::LevelName(ReportLevel level)
{
    switch (level) {
    case ReportLevel::Verbose: return "verbose";
    case ReportLevel::Debug: return "debug";
    case ReportLevel::Info: return "info";
    case ReportLevel::Warning: return "warning";
    case ReportLevel::Error: return "error";
    case ReportLevel::Fatal: return "fatal";
    }
    // Reached only by a number cast to the enum that matches none of its levels.
    return "unknown";
}

void CrashReportService::SetDebug(bool debug)
{
    Json line = Call("debug");
    line["enabled"] = debug;
    s_journal.Append(line);
}

CrashReportService::Settings CrashReportService::DefaultSettings(std::string_view channel, std::string_view version,
                                                                 std::optional<std::string> user, double delaySeconds)
{
    Settings settings;
    settings.channel = channel;
    settings.version = version;
    settings.user = std::move(user);
    settings.delaySeconds = delaySeconds;
    return settings;
}

void CrashReportService::Start(std::string_view appId, const Settings& settings)
{
    s_started = true;
    // Without a user in the settings, an id from an earlier SetUserId stays; a present but empty
    // string replaces it.
    if (settings.user) s_userId = *settings.user;
    Json line = Call("start");
    line["appId"] = appId;
    line["channel"] = settings.channel;
    line["version"] = settings.version;
    // A missing user is written as null, so the member is on every start line and differs from an
    // empty id.
    line["user"] = settings.user ? Json(*settings.user) : Json(nullptr);
    line["delay"] = settings.delaySeconds;
    line["autoReportLevel"] = LevelName(settings.autoReportLevel);
    line["quitAfterReport"] = settings.quitAfterReport;
    // A function can't be written as JSON, so the line says only whether one was set.
    line["logCallback"] = static_cast<bool>(settings.logCallback);
    s_journal.Append(line);
}

void CrashReportService::SetExceptionCapture(bool enabled)
{
    Json line = Call("exceptionCapture");
    line["enabled"] = enabled;
    s_journal.Append(line);
}

void CrashReportService::SetUserId(std::string_view userId)
{
    s_userId = userId;
    Json line = Call("userId");
    line["userId"] = userId;
    s_journal.Append(line);
}

void CrashReportService::Reset()
{
    s_started = false;
    s_userId.clear();
    s_journal.Clear();
}

}  // namespace Engine::Sdk
