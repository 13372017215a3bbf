/*
 * Imitates a game-analytics service: each call becomes one JSON line in a static journal, its
 * arguments added in a fixed order after the call's name. Start and SetProfile also change static
 * state that the header's getters expose. Calls are journaled whether or not Start has run, and
 * Reset brings all three pieces of state back to empty.
 */
#include "platform/sdk/analytics/GameAnalyticsService.h"

namespace Engine::Sdk {

namespace {

using Json = nlohmann::ordered_json;

// Begins every line with "call", which stays first because the JSON type keeps insertion order.
Json Call(std::string_view call)
{
    Json line = Json::object();
    line["call"] = call;
    return line;
}

}  // namespace

void GameAnalyticsService::SetBackgroundUseCounting(bool enabled)
{
    Json line = Call("backgroundUseCounting");
    line["enabled"] = enabled;
    s_journal.Append(line);
}

void GameAnalyticsService::Start(std::string_view appId, std::string_view channel)
{
    s_started = true;
    Json line = Call("start");
    line["appId"] = appId;
    line["channel"] = channel;
    s_journal.Append(line);
}

std::shared_ptr<GameAnalyticsService::Profile> GameAnalyticsService::SetProfile(std::string_view userId)
{
    // A new object is made on every call, even for the same user id. Whoever still holds the
    // earlier pointer keeps the old profile unchanged.
    s_profile = std::make_shared<Profile>(Profile{std::string(userId)});
    Json line = Call("profile");
    line["userId"] = userId;
    s_journal.Append(line);
    return s_profile;
}

// Goes through the full overload with no parameters, so the line still has a "params" member,
// written as {}.
void GameAnalyticsService::OnEvent(std::string_view name) { OnEvent(name, Params{}); }

void GameAnalyticsService::OnEvent(std::string_view name, const Params& params)
{
    Json line = Call("event");
    line["name"] = name;
    // Made an object from the start, since a default Json value would be written as null when
    // there are no parameters.
    Json values = Json::object();
    for (const auto& [key, value] : params) {
        // get_if gives null when the variant holds the integer, and the other branch then reads
        // it. Text "3" is journaled as "3" in quotes, the integer 3 without them.
        if (const auto* text = std::get_if<std::string>(&value))
            values[key] = *text;
        else
            values[key] = std::get<std::int64_t>(value);
    }
    line["params"] = std::move(values);
    s_journal.Append(line);
}

void GameAnalyticsService::MissionBegin(std::string_view mission)
{
    Json line = Call("missionBegin");
    line["mission"] = mission;
    s_journal.Append(line);
}

void GameAnalyticsService::MissionCompleted(std::string_view mission)
{
    Json line = Call("missionCompleted");
    line["mission"] = mission;
    s_journal.Append(line);
}

void GameAnalyticsService::MissionFailed(std::string_view mission, std::string_view cause)
{
    Json line = Call("missionFailed");
    line["mission"] = mission;
    line["cause"] = cause;
    s_journal.Append(line);
}

void GameAnalyticsService::ItemPurchase(std::string_view item, int amount, double price)
{
    Json line = Call("itemPurchase");
    line["item"] = item;
    line["amount"] = amount;
    line["price"] = price;
    s_journal.Append(line);
}

void GameAnalyticsService::ItemUse(std::string_view item, int amount)
{
    Json line = Call("itemUse");
    line["item"] = item;
    line["amount"] = amount;
    s_journal.Append(line);
}

void GameAnalyticsService::Reset()
{
    s_started = false;
    // Drops only the service's own reference; a profile a caller still holds lives on.
    s_profile.reset();
    s_journal.Clear();
}

}  // namespace Engine::Sdk
