/*
 * Gives each analytics test a fresh world with fixed dates and takes it down again. SetUp builds
 * on the records fixture and puts the timer, empty services, configuration, UTC moment and channel
 * in place; TearDown shuts the modules down before it takes these away. Manager hands out the
 * module with the scripted window source attached, and Open and Close on that source then call
 * whatever handlers have subscribed. Frame and RunSeconds move engine time and step the framework
 * so that timers can fire, while AdvanceUtc shifts the UTC clock by itself. Results are read back
 * from the service journals and the save file.
 */
#include "tests/services/analytics/AnalyticsFixture.h"

#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/sdk/analytics/CrashReportService.h"
#include "platform/sdk/NativeBridge.h"
#include "platform/sdk/NativeToolsClass.h"
#include "platform/sdk/analytics/GameAnalyticsService.h"
#include "services/device/SDKTools.h"
#include "services/config/BuildSettings.h"
#include "services/files/AppConfig.h"
#include "services/records/FileBasedPrefs.h"
#include "services/timers/ITimerManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

namespace Quillborne::Framework::DataAnalyze::Testing {

// ---- ScriptedWindowSource ----

std::uint64_t ScriptedWindowSource::SubscribeOpened(WindowHandler handler)
{
    // One counter serves both lists, so a token belongs to a single subscription and Unsubscribe
    // can search both lists with it. The first token is 1; 0 is not handed out.
    m_opened.emplace_back(++m_next, std::move(handler));
    return m_next;
}

std::uint64_t ScriptedWindowSource::SubscribeClosed(WindowHandler handler)
{
    m_closed.emplace_back(++m_next, std::move(handler));
    return m_next;
}

void ScriptedWindowSource::Unsubscribe(std::uint64_t token)
{
    // A token that is in neither list removes nothing.
    const auto drop = [token](const auto& entry) { return entry.first == token; };
    std::erase_if(m_opened, drop);
    std::erase_if(m_closed, drop);
}

void ScriptedWindowSource::Open(const std::string& objectName, const std::string& uiName) const
{
    // Handlers run in the order they subscribed, straight over the list, so a handler must not
    // subscribe or unsubscribe while it is being called.
    for (const auto& [token, handler] : m_opened) handler(objectName, uiName);
}

void ScriptedWindowSource::Close(const std::string& objectName, const std::string& uiName) const
{
    for (const auto& [token, handler] : m_closed) handler(objectName, uiName);
}

// ---- AnalyticsTest ----

void AnalyticsTest::SetUp()
{
    RecordsTest::SetUp();
    UseFileBackend(false);
    FrameworkBoot::Timer()->Init();
    Engine::Sdk::GameAnalyticsService::Reset();
    Engine::Sdk::CrashReportService::Reset();
    AdapterJournal::lines.clear();
    Engine::Resources::SetRoot(BuildSettings::DefaultPath().parent_path() / "resources");
    // Dropped after the resource root is set, so no copy loaded earlier outlives the change.
    AppConfig::Unload();
    SDKConfig::SetInstance(SampleConfig());
    SetUtcNow(2026, 6, 15);
    Engine::NativeBridge::Reset();
    Engine::NativeToolsClass::Values values;
    // The channel is set before the SDKTools instance is reset, so an instance made from here on
    // finds it in place.
    values.channel = Channel;
    Engine::NativeToolsClass::Registered()->SetValues(values);
    SDKTools::ResetInstance();
}

void AnalyticsTest::TearDown()
{
    // The modules go first, while the configuration, clocks and services they may use are still
    // there.
    FrameworkBoot::Shutdown();
    SDKConfig::Unload();
    Engine::Sdk::GameAnalyticsService::Reset();
    Engine::Sdk::CrashReportService::Reset();
    AdapterJournal::lines.clear();
    // Removes the fixed moments. The local clock is cleared too, since single tests set it.
    Engine::Clock::SetUtcNowForTesting(std::nullopt);
    Engine::Clock::SetNowForTesting(std::nullopt);
    Engine::NativeBridge::Reset();
    SDKTools::ResetInstance();
    AppConfig::Unload();
    Engine::Resources::SetRoot({});
    RecordsTest::TearDown();
}

std::int64_t AnalyticsTest::UtcMilliseconds(int year, int month, int day, int hour, int minute, int second)
{
    namespace chrono = std::chrono;
    // The date must be a real calendar day. It is taken as UTC, so no time zone enters the result.
    const chrono::year_month_day date{chrono::year{year}, chrono::month{static_cast<unsigned>(month)},
                                      chrono::day{static_cast<unsigned>(day)}};
    const std::int64_t days = chrono::sys_days{date}.time_since_epoch().count();
    // Whole days, then hours, minutes and milliseconds: 2 January 1970 at 12:00:00 is ((1 * 24 +
    // 12) * 60 + 0) * 60000 = 129600000. The 64-bit day count keeps the whole product in 64 bits.
    return ((days * 24 + hour) * 60 + minute) * 60'000 + second * 1000LL;
}

void AnalyticsTest::SetUtcNow(int year, int month, int day, int hour, int minute, int second)
{
    Engine::Clock::SetUtcNowForTesting(UtcMilliseconds(year, month, day, hour, minute, second));
}

void AnalyticsTest::AdvanceUtc(std::int64_t milliseconds)
{
    // Counts from the current moment, so steps add up, and a negative step sets the clock back.
    Engine::Clock::SetUtcNowForTesting(Engine::Clock::UtcNowMilliseconds() + milliseconds);
}

std::shared_ptr<SDKConfig> AnalyticsTest::SampleConfig()
{
    auto config = std::make_shared<SDKConfig>();
    DataAnalyzeConfig& c = config->dataAnalyzeConfig;
    c.eventAnalyticsAnalyzeConfig.isAndroidEnable = false;
    c.userAnalyticsAnalyzeConfig.isAndroidEnable = false;
    c.gameAnalyticsConfig.appID = "GA-APP";
    // Different ids for the two platforms, so a test can tell which one an adapter picked.
    c.crashReportAnalyzeConfig.androidAppId = "CR-ANDROID";
    c.crashReportAnalyzeConfig.iOSAppId = "CR-IOS";
    return config;
}

DataAnalyzeManager& AnalyticsTest::Manager()
{
    // The cast gives null for a missing module as well as for one of another class; both end in
    // the exception below.
    auto* manager = dynamic_cast<DataAnalyzeManager*>(FrameworkBoot::GetModule<IDataAnalyzeManager>());
    if (manager == nullptr) throw std::runtime_error("the analytics module is not registered");
    // Set on each call, so the new module that follows NextRun gets the same window source too.
    manager->SetWindowEventSource(windows);
    return *manager;
}

void AnalyticsTest::NextRun()
{
    // Killed, as mobile applications are: nothing more reaches the save file.
    FrameworkBoot::Shutdown();
    Restart();
    UseFileBackend(false);
    // The modules were shut down above, so the timer needs its Init again, as in SetUp.
    FrameworkBoot::Timer()->Init();
    Engine::Sdk::GameAnalyticsService::Reset();
    Engine::Sdk::CrashReportService::Reset();
    AdapterJournal::lines.clear();
}

void AnalyticsTest::Frame(float dt)
{
    // Engine time moves first, so the framework is stepped with the deltas of this frame and not
    // the last one.
    Step(dt);
    FrameworkBoot::Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
}

void AnalyticsTest::RunSeconds(float seconds)
{
    // Measured on unscaled time in whole frames of 0.125 s. From zero, 0.3 s takes three frames
    // and ends at 0.375, so a run may go slightly past the limit but not stop short of it.
    const float until = Engine::Time::unscaledTime() + seconds;
    while (Engine::Time::unscaledTime() < until) Frame();
}

std::vector<std::string> AnalyticsTest::GameAnalyticsLines() { return Engine::Sdk::GameAnalyticsService::Journal().Lines(); }

std::vector<std::string> AnalyticsTest::GameAnalyticsEvents()
{
    std::vector<std::string> events;
    for (const std::string& line : GameAnalyticsLines()) {
        const nlohmann::json call = nlohmann::json::parse(line);
        // Drops lines of other kinds, such as the start, missions and items.
        if (call.at("call") != "event") continue;
        std::string text = call.at("name").get<std::string>();
        // Events without parameters are the bare name, with no "{}" behind it.
        if (!call.at("params").empty()) text += " " + call.at("params").dump();
        events.push_back(text);
    }
    return events;
}

std::vector<std::string> AnalyticsTest::CrashReportLines() { return Engine::Sdk::CrashReportService::Journal().Lines(); }

std::string AnalyticsTest::SaveFileText() const
{
    // Opened anew on each call, so it shows what has been written so far. A file that does not
    // exist gives an empty text.
    std::ifstream in(PlainSaveFile());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Quillborne::Framework::DataAnalyze::Testing
