/*
 * Entry resets two start values, counts a play-time tick, starts the repeating minute timer and
 * settles whether the day is new; the first update then changes to the launch state. The timer's
 * callback keeps running CheckGameTime after that change, and through it the shop check. Stamps
 * and counts go through DataRecord as the state shared between ticks, while the day's flags go to
 * DataNode. OnDestroy has to cancel the timer, because its callback points at this object.
 */
#include "app/procedure/ProcedureAppPlayPreProcess.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataNodeComponent.h"
#include "app/component/DataRecordComponent.h"
#include "app/component/TimeComponent.h"
#include "app/component/TimerComponent.h"
#include "app/data/AppData.h"
#include "app/data/CoreDataController.h"
#include "app/procedure/ProcedureAppPlayLaunch.h"
#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"
#include "kernel/variable/Variable.h"
#include "services/timers/DeviceClock.h"

#include <exception>
#include <limits>

namespace Quillborne::App {

using AppComponent::AppBoot;
using Framework::Log;

std::optional<std::int64_t> ProcedureAppPlayPreProcess::DayKey(const Engine::LocalDateTime& localNow)
{
    Engine::LocalDateTime midnight;
    midnight.year = localNow.year;
    midnight.month = localNow.month;
    midnight.day = localNow.day;
    // Checked whole: a day of 31 April is no day, whatever its hour.
    if (!Framework::Timer::DeviceClock::CivilMilliseconds(localNow)) return std::nullopt;
    // Only the date was copied, so every moment of one day gives the same key: 1970-01-02 15:30
    // becomes 86400000 milliseconds at midnight, and 86400 after the division.
    const std::optional<std::int64_t> milliseconds = Framework::Timer::DeviceClock::CivilMilliseconds(midnight);
    if (!milliseconds) return std::nullopt;
    return *milliseconds / 1000;
}

void ProcedureAppPlayPreProcess::OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    AppBoot::DataRecord->SetBool(IsOpenFullModuleKey, false);
    AppBoot::DataNode->SetData(UserRankInfoUserNameNode, Framework::VarString(std::string()));
    // Called directly because the timer's own first tick comes a minute later; count 0 also passes
    // the modulo test, so the shop is checked at entry.
    CheckGameTime(0);
    // Entered again (game code may): one minute timer is enough.
    if (_gameTimeId != 0) (void)AppBoot::Timer->Cancel(_gameTimeId);
    // The id is kept so that a second entry or OnDestroy can cancel this timer.
    _gameTimeId = AppBoot::Timer->Post2Real([this](int count) { CheckGameTime(count); }, GameTimeSeconds, -1);
    CheckIsNewDayFirstInGame();
}

void ProcedureAppPlayPreProcess::OnUpdate(Framework::Procedure::ProcedureOwner* procedureOwner, float elapseSeconds,
                                          float realElapseSeconds)
{
    ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
    // The change waits for an update, so OnEnter has finished its records and timer before the
    // next state is entered.
    ChangeState<ProcedureAppPlayLaunch>(procedureOwner);
}

void ProcedureAppPlayPreProcess::OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    // The timer's callback holds this procedure, which goes with the machine.
    if (_gameTimeId != 0 && AppBoot::Timer != nullptr) (void)AppBoot::Timer->Cancel(_gameTimeId);
    // Zero marks that no timer is held, so a later entry or destroy does not cancel a stale id.
    _gameTimeId = 0;
    ProcedureBase::OnDestroy(procedureOwner);
}

void ProcedureAppPlayPreProcess::CheckGameTime(int count)
{
    AppBoot::DataRecord->SetString(GameTimeStampKey, AppBoot::Time->GetLocalTimeStampSecondsString());
    // Without a stored total, this tick is the first and counts as 1.
    int total = 1;
    if (AppBoot::DataRecord->HasKey(GameTimeTotalKey)) {
        const int stored = AppBoot::DataRecord->GetInt(GameTimeTotalKey);
        // A count at its top stays there instead of turning negative.
        total = stored == std::numeric_limits<int>::max() ? stored : stored + 1;
    }
    AppBoot::DataRecord->SetInt(GameTimeTotalKey, total);
    // With one tick a minute and ShopCheckEveryTicks at 5, counts 0, 5 and 10 check the shop, so a
    // due refresh can be noticed up to about five minutes late.
    if (count % ShopCheckEveryTicks == 0) CheckShopRefresh();
}

// Turns a failed conversion into an empty result, so a damaged record cannot throw out of a timer
// tick. The key serves the log text only, which is why callers may pass "now" although no record
// is read under it.
std::optional<std::int64_t> ProcedureAppPlayPreProcess::ParseStamp(std::string_view key, const std::string& text)
{
    try {
        return AppBoot::Time->GetTimeFromStampSecond(text);
    } catch (const std::exception& e) {
        Log::Error(Framework::Utility::Text::Format("ProcedureAppPlayPreProcess: the stamp '{0}' of '{1}' is unreadable ({2}) and counts as absent.",
                                                    text, std::string(key), std::string(e.what())));
        return std::nullopt;
    }
}

void ProcedureAppPlayPreProcess::CheckShopRefresh()
{
    const std::string last = AppBoot::DataRecord->GetString(ShopRefreshTimeStampKey, "");
    const std::string now = AppBoot::Time->GetLocalTimeStampSecondsString();
    if (!last.empty()) {
        const std::optional<std::int64_t> lastSeconds = ParseStamp(ShopRefreshTimeStampKey, last);
        const std::optional<std::int64_t> nowSeconds = ParseStamp("now", now);
        // Both stamps must be readable to hold the refresh back. A gap of 10799 seconds returns
        // here, while 10800 refreshes; an absent or unreadable last stamp also refreshes, which
        // replaces it with a good one.
        if (lastSeconds && nowSeconds && *nowSeconds - *lastSeconds < ShopRefreshSeconds) return;
    }
    RefreshShop(now);
}

void ProcedureAppPlayPreProcess::RefreshShop(const std::string& now)
{
    const std::optional<std::int64_t> nowSeconds = ParseStamp("now", now);
    // Nothing is written without a readable current time, so the two shop stamps change together.
    // With now at 1000000, the next refresh is stored as 1010800.
    if (!nowSeconds) return;
    AppBoot::DataRecord->SetString(ShopRefreshTimeStampKey, now);
    AppBoot::DataRecord->SetString(ShopNextRefreshTimeStampKey, std::to_string(*nowSeconds + ShopRefreshSeconds));
}

void ProcedureAppPlayPreProcess::CheckIsNewDayFirstInGame()
{
    const std::optional<std::int64_t> key = DayKey(Engine::Clock::LocalNow());
    if (!key) {
        Log::Error("ProcedureAppPlayPreProcess: the device clock reads no date; the day is left as it was.");
        return;
    }
    const std::string today = std::to_string(*key);
    // Tests for a different day, not a later one, so a clock set back to an earlier date also
    // counts as new. With no stored key the empty default differs from any number, which makes the
    // very first start a new day.
    if (AppBoot::DataRecord->GetString(IsNewDayKey, "") != today) {
        AppBoot::DataRecord->SetString(IsNewDayKey, today);
        AppBoot::DataNode->SetData(IsTodayFirstOpenNode, Framework::VarBool(true));
        AppBoot::DataNode->SetData(RiliShowNode, Framework::VarBool(false));
        if (AppData::CoreData) AppData::CoreData->TodayIsNewDayFirstLogin();
        return;
    }
    // The same day was already recorded, so both flags take the opposite values of the new-day
    // branch.
    AppBoot::DataNode->SetData(IsTodayFirstOpenNode, Framework::VarBool(false));
    AppBoot::DataNode->SetData(RiliShowNode, Framework::VarBool(true));
}

}  // namespace Quillborne::App
