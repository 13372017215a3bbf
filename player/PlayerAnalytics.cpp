/*
 * Connects the data module to the player and echoes what the two simulated services write. The
 * expected order is Reset at a world's start, Prepare to hand over the configuration loader and
 * the window events, Start to report the running module, PrintJournals again and again, and End.
 * Two static counters hold how far each journal has been printed, so repeated calls print only
 * lines that are new.
 */
#include "player/PlayerAnalytics.h"

#include "kernel/module/FrameworkBoot.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Time.h"
#include "platform/sdk/analytics/CrashReportService.h"
#include "platform/sdk/analytics/GameAnalyticsService.h"
#include "player/AssetsSDKConfigLoader.h"
#include "player/PlayerDemo.h"
#include "services/analytics/DataAnalyzeManager.h"
#include "services/analytics/SDKConfig.h"
#include "ui/windows/UISystemEventWindowSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Player {

using namespace Framework;
using Engine::Sdk::CrashReportService;
using Engine::Sdk::GameAnalyticsService;

void PlayerAnalytics::Reset()
{
    GameAnalyticsService::Reset();
    CrashReportService::Reset();
    // The counters are positions in the journals, so they return to zero with them; one left at 5
    // over a journal begun afresh would hold back its first five lines.
    s_gamePrinted = s_crashPrinted = 0;
}

namespace {

DataAnalyze::DataAnalyzeManager* Analytics()
{
    // Yields null when the module is of another class, so callers test the result before use.
    return dynamic_cast<DataAnalyze::DataAnalyzeManager*>(FrameworkBoot::GetModule<DataAnalyze::IDataAnalyzeManager>());
}

}  // namespace

void PlayerAnalytics::Prepare()
{
    auto* analytics = Analytics();
    if (analytics == nullptr) return;
    SDKConfig::SetLoader(std::make_shared<AssetsSDKConfigLoader>());
    analytics->SetWindowEventSource(std::make_shared<UI::UISystemEventWindowSource>());
}

void PlayerAnalytics::Start()
{
    auto* analytics = Analytics();
    if (analytics == nullptr) {
        PlayerDemo::Report("Data manager is invalid.");
        return;
    }
    // An empty adapter list is taken to mean that Init has not run; Prepare comes first so that
    // Init finds the loader in place.
    if (analytics->Adapters().empty()) {
        Prepare();
        analytics->Init();
    }
    PlayerDemo::Report(Utility::Text::Format("analytics started on frame {0}: {1} adapters, install day {2}, start events "
                                                "in {3} s of real time",
                                                Engine::Time::frameCount(), analytics->Adapters().size(),
                                                analytics->InstallDaysString(), DataAnalyze::DataAnalyzeManager::StartEventsDelay));
    PrintJournals();
}

namespace {

// Prints the lines of `journal` from `printed` on and moves `printed` past them.
void PrintNewLines(const Engine::Sdk::JsonLineJournal& journal, std::string_view service, std::size_t& printed)
{
    const std::vector<std::string>& lines = journal.Lines();
    // With 3 lines printed and 5 in the journal, this prints indexes 3 and 4 and leaves the
    // caller's counter at 5.
    for (; printed < lines.size(); ++printed)
        PlayerDemo::Report("analytics " + std::string(service) + ": " + lines[printed]);
}

}  // namespace

void PlayerAnalytics::PrintJournals()
{
    PrintNewLines(GameAnalyticsService::Journal(), "game-analytics", s_gamePrinted);
    PrintNewLines(CrashReportService::Journal(), "crash-report", s_crashPrinted);
}

void PlayerAnalytics::End()
{
    PrintJournals();
    SDKConfig::Unload();
}

}  // namespace Quillborne::Player
