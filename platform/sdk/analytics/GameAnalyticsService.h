// The simulated game-analytics service: app use counted in the background, custom events with
// parameters, a player profile, missions and virtual items. Every call is written to its
// journal as one JSON line ({"call": ..., then the call's arguments}).
#pragma once

#include "platform/sdk/analytics/JsonLineJournal.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace Engine::Sdk {

// Main thread only.
class GameAnalyticsService {
public:
    GameAnalyticsService() = delete;

    // A parameter is a text or an integer; parameters are journaled in name order.
    using ParamValue = std::variant<std::string, std::int64_t>;
    using Params = std::map<std::string, ParamValue, std::less<>>;

    struct Profile {
        std::string userId;
    };

    static void SetBackgroundUseCounting(bool enabled);
    static void Start(std::string_view appId, std::string_view channel);
    // The player profile of that user; the service keeps it until the next one.
    static std::shared_ptr<Profile> SetProfile(std::string_view userId);
    static void OnEvent(std::string_view name);
    static void OnEvent(std::string_view name, const Params& params);
    static void MissionBegin(std::string_view mission);
    static void MissionCompleted(std::string_view mission);
    static void MissionFailed(std::string_view mission, std::string_view cause);
    static void ItemPurchase(std::string_view item, int amount, double price);
    static void ItemUse(std::string_view item, int amount);

    static bool Started() { return s_started; }
    static const std::shared_ptr<Profile>& CurrentProfile() { return s_profile; }
    static JsonLineJournal& Journal() { return s_journal; }
    // As a new process: not started, no profile, an empty journal.
    static void Reset();

private:
    static inline bool s_started = false;
    static inline std::shared_ptr<Profile> s_profile;
    static inline JsonLineJournal s_journal;
};

}  // namespace Engine::Sdk
