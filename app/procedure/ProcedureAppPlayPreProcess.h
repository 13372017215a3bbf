// Between the table reading and the app-play launch: the play-time keys (a last-seen stamp and
// a count of ticks, one at entry and one per real minute for the rest of the process), the shop
// refresh every three hours, and whether this is the day's first start. Moves on in its first
// update; the minute timer lives until the machine goes.
#pragma once

#include "app/procedure/ProcedureBase.h"
#include "platform/engine/Clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::App {

class ProcedureAppPlayPreProcess final : public ProcedureBase {
public:
    static constexpr const char* IsOpenFullModuleKey = "IsOpenFullModule";
    static constexpr const char* UserRankInfoUserNameNode = "USERRANKINFO_USERNAME";
    static constexpr const char* GameTimeStampKey = "GameTimeStamp";
    static constexpr const char* GameTimeTotalKey = "GameTimeTotal";
    static constexpr const char* ShopRefreshTimeStampKey = "ShopRefreshTimeStamp";
    static constexpr const char* ShopNextRefreshTimeStampKey = "ShopNextRefreshTimeStamp";
    static constexpr const char* IsNewDayKey = "IS_NEW_DAY";
    static constexpr const char* IsTodayFirstOpenNode = "App.IsTodayFirstOpen";
    static constexpr const char* RiliShowNode = "riliShow";
    static constexpr float GameTimeSeconds = 60;
    static constexpr std::int64_t ShopRefreshSeconds = 10800;
    static constexpr int ShopCheckEveryTicks = 5;

    ProcedureAppPlayPreProcess() = default;

    // The day key of a local date and time: seconds from 1970-01-01 00:00 to that date's 00:00,
    // both read as clock readings with no zone applied. None for a moment that does not exist.
    static std::optional<std::int64_t> DayKey(const Engine::LocalDateTime& localNow);

    // The repeating minute timer; 0 before entry.
    std::int64_t GameTimeId() const { return _gameTimeId; }

    // One play-time tick; `count` is the timer's tick number (0 for the tick at entry).
    void CheckGameTime(int count);
    void CheckShopRefresh();
    void CheckIsNewDayFirstInGame();

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner) override;
    void OnUpdate(Framework::Procedure::ProcedureOwner* procedureOwner, float elapseSeconds,
                  float realElapseSeconds) override;
    void OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner) override;

private:
    // `now` is the stamp text read for this check.
    void RefreshShop(const std::string& now);
    // A stored stamp as seconds; none (logged) for a text that is no decimal integer.
    static std::optional<std::int64_t> ParseStamp(std::string_view key, const std::string& text);

    std::int64_t _gameTimeId = 0;
};

}  // namespace Quillborne::App
