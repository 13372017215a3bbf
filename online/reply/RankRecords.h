// Records of the rank, play, task and reward replies, and the rank upload record that goes the
// other way as a request body.
#pragma once

#include "services/json/JsonFields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillborne::AppComponent::Replies {

namespace Json = Framework::Json;

// Describes what the reader fills from the rank, play, task and reward replies, and what the JSON
// writer sends for a rank upload. Both directions rest on the JsonFields tables, which pair each
// key with a member. A reply is read from its Root envelope down through data; nested records are
// made when their objects open, and a value that does not fit is passed up until it fails the
// read. Members written before such a failure stay written, so a record from a failed read should
// not be used. The two play envelopes share one data type, so a change to it reaches both replies.
struct GameRankData {
    // Text only: a bare number sent for this key fails with "data.beat_rate: expected text, got a
    // number".
    std::optional<std::string> beat_rate;
    int current_score = 0;
    // 64 bits wide, while the scores around it must fit an int.
    std::int64_t current_time = 0;
    int last_score = 0;
    bool new_record = false;
    int rank = 0;

    static constexpr auto JsonFields = Json::Fields(
        Json::Field("beat_rate", &GameRankData::beat_rate), Json::Field("current_score", &GameRankData::current_score),
        Json::Field("current_time", &GameRankData::current_time), Json::Field("last_score", &GameRankData::last_score),
        Json::Field("new_record", &GameRankData::new_record), Json::Field("rank", &GameRankData::rank));
};

// One element of GameRankUserData::rank_list, stored by value in the vector. The reader appends an
// element when its object opens and finishes it before it appends the next, so growth of the
// vector does not disturb an element that is still being filled.
struct Rank_listItem {
    int rank = 0;
    std::optional<std::string> rank_type;
    int score = 0;

    static constexpr auto JsonFields = Json::Fields(Json::Field("rank", &Rank_listItem::rank),
                                                    Json::Field("rank_type", &Rank_listItem::rank_type),
                                                    Json::Field("score", &Rank_listItem::score));
};

struct GameRankUserData {
    // A missing list leaves this null, while [] gives an empty vector, so test the pointer before
    // looping. One bad element fails the whole list and with it the reply: in
    // [{"rank":1},{"rank":"x"}] the second gives "data.rank_list[1].rank: expected int, got a
    // string". A null element fails too, as each element must be an object.
    std::shared_ptr<std::vector<Rank_listItem>> rank_list;
    std::optional<std::string> user_name;

    static constexpr auto JsonFields = Json::Fields(Json::Field("rank_list", &GameRankUserData::rank_list),
                                                    Json::Field("user_name", &GameRankUserData::user_name));
};

struct TaskTaskKeyData {
    std::optional<std::string> button;
    std::optional<std::string> desc;
    // A whole number within int range is needed; one with a fraction, such as 1.5, is refused and
    // not rounded.
    int finish_times = 0;
    std::optional<std::string> icon;
    std::optional<std::string> key;
    std::optional<std::string> name;
    std::optional<std::string> next_action_url;
    std::optional<std::string> next_title;
    // A text, as is task_status below, in contrast to the int status of the envelope.
    std::optional<std::string> receive_status;
    std::optional<std::string> reward;
    std::optional<std::string> target_url;
    // An identifier sent without quotes is refused, not turned into text.
    std::optional<std::string> task_id;
    std::optional<std::string> task_status;
    int times_limit = 0;

    // Member pointers belong to one class, so this table cannot serve User_task_info. A key added
    // here has to be added there separately if both replies carry it.
    static constexpr auto JsonFields = Json::Fields(
        Json::Field("button", &TaskTaskKeyData::button), Json::Field("desc", &TaskTaskKeyData::desc),
        Json::Field("finish_times", &TaskTaskKeyData::finish_times), Json::Field("icon", &TaskTaskKeyData::icon),
        Json::Field("key", &TaskTaskKeyData::key), Json::Field("name", &TaskTaskKeyData::name),
        Json::Field("next_action_url", &TaskTaskKeyData::next_action_url), Json::Field("next_title", &TaskTaskKeyData::next_title),
        Json::Field("receive_status", &TaskTaskKeyData::receive_status), Json::Field("reward", &TaskTaskKeyData::reward),
        Json::Field("target_url", &TaskTaskKeyData::target_url), Json::Field("task_id", &TaskTaskKeyData::task_id),
        Json::Field("task_status", &TaskTaskKeyData::task_status), Json::Field("times_limit", &TaskTaskKeyData::times_limit));
};

// The same members as TaskTaskKeyData, kept a type of its own.
struct User_task_info {
    std::optional<std::string> button;
    std::optional<std::string> desc;
    int finish_times = 0;
    std::optional<std::string> icon;
    std::optional<std::string> key;
    std::optional<std::string> name;
    std::optional<std::string> next_action_url;
    std::optional<std::string> next_title;
    std::optional<std::string> receive_status;
    std::optional<std::string> reward;
    std::optional<std::string> target_url;
    std::optional<std::string> task_id;
    std::optional<std::string> task_status;
    int times_limit = 0;

    // These entries name User_task_info's own members; the equal key strings do not link the two
    // types.
    static constexpr auto JsonFields = Json::Fields(
        Json::Field("button", &User_task_info::button), Json::Field("desc", &User_task_info::desc),
        Json::Field("finish_times", &User_task_info::finish_times), Json::Field("icon", &User_task_info::icon),
        Json::Field("key", &User_task_info::key), Json::Field("name", &User_task_info::name),
        Json::Field("next_action_url", &User_task_info::next_action_url), Json::Field("next_title", &User_task_info::next_title),
        Json::Field("receive_status", &User_task_info::receive_status), Json::Field("reward", &User_task_info::reward),
        Json::Field("target_url", &User_task_info::target_url), Json::Field("task_id", &User_task_info::task_id),
        Json::Field("task_status", &User_task_info::task_status), Json::Field("times_limit", &User_task_info::times_limit));
};

// Filled as the data of AdInspireCallbackRoot, whereas Task_finish_info arrives one level deeper,
// inside GamePlayTaskData.
struct AdInspireCallbackData {
    int gold_balance = 0;
    int gold_got = 0;
    // An unset text means that the key was missing, while "" sent by the server gives a set but
    // empty one; test for both before using the value.
    std::optional<std::string> next_action_url;
    std::optional<std::string> next_title;
    int remaining_times = 0;
    int time_interval = 0;

    static constexpr auto JsonFields = Json::Fields(
        Json::Field("gold_balance", &AdInspireCallbackData::gold_balance), Json::Field("gold_got", &AdInspireCallbackData::gold_got),
        Json::Field("next_action_url", &AdInspireCallbackData::next_action_url),
        Json::Field("next_title", &AdInspireCallbackData::next_title),
        Json::Field("remaining_times", &AdInspireCallbackData::remaining_times),
        Json::Field("time_interval", &AdInspireCallbackData::time_interval));
};

// The same members as AdInspireCallbackData, kept a type of its own.
struct Task_finish_info {
    // 0 does not prove that the server sent a balance, since a missing key leaves the same value.
    int gold_balance = 0;
    int gold_got = 0;
    std::optional<std::string> next_action_url;
    std::optional<std::string> next_title;
    int remaining_times = 0;
    int time_interval = 0;

    static constexpr auto JsonFields = Json::Fields(
        Json::Field("gold_balance", &Task_finish_info::gold_balance), Json::Field("gold_got", &Task_finish_info::gold_got),
        Json::Field("next_action_url", &Task_finish_info::next_action_url), Json::Field("next_title", &Task_finish_info::next_title),
        Json::Field("remaining_times", &Task_finish_info::remaining_times),
        Json::Field("time_interval", &Task_finish_info::time_interval));
};

struct GamePlayTaskData {
    bool daily_limit = false;
    int finish_times = 0;
    // Null unless the reply holds this object, and independent of user_task_info: either can be
    // present without the other.
    std::shared_ptr<Task_finish_info> task_finish_info;
    // Must stay 64 bits wide if the values can pass 2147483647; in an int they would fail the
    // read.
    std::int64_t timestamp = 0;
    bool total_limit = false;
    std::shared_ptr<User_task_info> user_task_info;

    // finish_times is also a key of User_task_info. The two do not mix, because a key is looked up
    // only in the innermost open record: "finish_times":2 beside user_task_info sets this one, and
    // inside it the nested one.
    static constexpr auto JsonFields = Json::Fields(
        Json::Field("daily_limit", &GamePlayTaskData::daily_limit), Json::Field("finish_times", &GamePlayTaskData::finish_times),
        Json::Field("task_finish_info", &GamePlayTaskData::task_finish_info), Json::Field("timestamp", &GamePlayTaskData::timestamp),
        Json::Field("total_limit", &GamePlayTaskData::total_limit), Json::Field("user_task_info", &GamePlayTaskData::user_task_info));
};

// The rank upload's request body, written by JsonHelper::ToJson: the keys in this order, no
// white space, an unset text as null.
struct GameRankUploadInfo {
    // The numbers have no unset state, so a field left alone goes out as 0; set both times and the
    // score before writing the body.
    std::int64_t end_time = 0;
    std::optional<std::string> rank_type;
    int score = 0;
    std::int64_t start_time = 0;
    std::optional<std::string> time_type;

    // The order of these entries matters, unlike in the records that are only read. An untouched
    // record gives {"end_time":0,"rank_type":null,"score":0,"start_time":0,"time_type":null}.
    static constexpr auto JsonFields = Json::Fields(
        Json::Field("end_time", &GameRankUploadInfo::end_time), Json::Field("rank_type", &GameRankUploadInfo::rank_type),
        Json::Field("score", &GameRankUploadInfo::score), Json::Field("start_time", &GameRankUploadInfo::start_time),
        Json::Field("time_type", &GameRankUploadInfo::time_type));
};

// ---- Envelopes: data, status (1000 is success), desc ----

struct GameRankRoot {
    // Check status and then this pointer: a reply can read well and still hold no data.
    std::shared_ptr<GameRankData> data;
    // A refusal by the server is not a read error; any int is accepted here, and comparing it with
    // 1000 is left to the caller.
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &GameRankRoot::data),
                                                    Json::Field("status", &GameRankRoot::status),
                                                    Json::Field("desc", &GameRankRoot::desc));
};

struct GameRankUserRoot {
    // Reaching the list takes two null tests, this one and rank_list.
    std::shared_ptr<GameRankUserData> data;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &GameRankUserRoot::data),
                                                    Json::Field("status", &GameRankUserRoot::status),
                                                    Json::Field("desc", &GameRankUserRoot::desc));
};

struct TaskTaskKeyRoot {
    std::shared_ptr<TaskTaskKeyData> data;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &TaskTaskKeyRoot::data),
                                                    Json::Field("status", &TaskTaskKeyRoot::status),
                                                    Json::Field("desc", &TaskTaskKeyRoot::desc));
};

struct GamePlayStartRoot {
    // The same type as in GamePlayEndRoot, so only the envelope tells a start reply from an end
    // reply.
    std::shared_ptr<GamePlayTaskData> data;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &GamePlayStartRoot::data),
                                                    Json::Field("status", &GamePlayStartRoot::status),
                                                    Json::Field("desc", &GamePlayStartRoot::desc));
};

struct GamePlayEndRoot {
    std::shared_ptr<GamePlayTaskData> data;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &GamePlayEndRoot::data),
                                                    Json::Field("status", &GamePlayEndRoot::status),
                                                    Json::Field("desc", &GamePlayEndRoot::desc));
};

struct AdInspireCallbackRoot {
    // An array sent in place of the object fails with an error at "data", and its contents are
    // skipped.
    std::shared_ptr<AdInspireCallbackData> data;
    int status = 0;
    std::optional<std::string> desc;

    // data, status and desc may come in any order, and further keys in the envelope are ignored.
    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &AdInspireCallbackRoot::data),
                                                    Json::Field("status", &AdInspireCallbackRoot::status),
                                                    Json::Field("desc", &AdInspireCallbackRoot::desc));
};

}  // namespace Quillborne::AppComponent::Replies
