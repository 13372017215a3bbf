// Records of the login and user replies: the version check, the visitor login, the user
// information and the three flag envelopes (invite binding, log-off, word check). Plain data,
// members named as the reply's keys and listed in the reply's order.
#pragma once

#include "services/json/JsonFields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillborne::AppComponent::Replies {

namespace Json = Framework::Json;

// Gives the strict reader the shapes it fills from the login and user replies. In each record a
// JsonFields table ties a JSON key to a pointer to the member that takes its value. Reading starts
// at a Root envelope and goes down through data into the nested records, writing members as their
// keys arrive, so the key order of the reply does not matter. A key the reply lacks leaves its
// member at the initial value, and a key the table lacks is skipped without an error. ReadRecord
// does not look at status, so its success says only that the body fitted the record.
struct VersionCheckData {
    std::optional<std::string> button_desc;
    // The reader does not convert between numbers and bools: true sent for force_flag fails with
    // "data.force_flag: expected int, got a bool", and 1 sent for update_flag fails likewise.
    int force_flag = 0;
    std::optional<std::string> title;
    std::optional<std::string> up_type;
    bool update_flag = false;
    std::optional<std::string> ver_desc;
    std::optional<std::string> ver_link;

    // The table has to stand below the members, because the initializer of a static member sees
    // only what the class has declared so far. A new member needs an entry here too, or its key is
    // skipped as unknown.
    static constexpr auto JsonFields = Json::Fields(
        Json::Field("button_desc", &VersionCheckData::button_desc), Json::Field("force_flag", &VersionCheckData::force_flag),
        Json::Field("title", &VersionCheckData::title), Json::Field("up_type", &VersionCheckData::up_type),
        Json::Field("update_flag", &VersionCheckData::update_flag), Json::Field("ver_desc", &VersionCheckData::ver_desc),
        Json::Field("ver_link", &VersionCheckData::ver_link));
};

struct Invite_info {
    std::optional<std::string> invite_code;
    std::optional<std::string> invite_link;

    static constexpr auto JsonFields = Json::Fields(Json::Field("invite_code", &Invite_info::invite_code),
                                                    Json::Field("invite_link", &Invite_info::invite_link));
};

struct LoginVisitorData {
    std::optional<std::string> avatar;
    // Null when the reply has no invite_info, so test it before use. An empty object still makes a
    // record, with both texts unset.
    std::shared_ptr<Invite_info> invite_info;
    std::optional<std::string> nick_name;
    std::optional<std::string> open_uid;
    std::optional<std::string> phone_no;
    // A reply without uid also leaves 0 here; the reader does not report missing keys.
    int uid = 0;

    static constexpr auto JsonFields = Json::Fields(
        Json::Field("avatar", &LoginVisitorData::avatar), Json::Field("invite_info", &LoginVisitorData::invite_info),
        Json::Field("nick_name", &LoginVisitorData::nick_name), Json::Field("open_uid", &LoginVisitorData::open_uid),
        Json::Field("phone_no", &LoginVisitorData::phone_no), Json::Field("uid", &LoginVisitorData::uid));
};

// A value of the wrong kind in this record fails the whole reply, because a record that closes
// with a failure hands it to its holder: "continue_days":"3" ends as "data.check_in.continue_days:
// expected int, got a string".
struct Check_in {
    int active_degree = 0;
    int active_degree_limit = 0;
    int continue_days = 0;
    bool today_has_check_in = false;

    static constexpr auto JsonFields = Json::Fields(
        Json::Field("active_degree", &Check_in::active_degree), Json::Field("active_degree_limit", &Check_in::active_degree_limit),
        Json::Field("continue_days", &Check_in::continue_days), Json::Field("today_has_check_in", &Check_in::today_has_check_in));
};

struct Coin_brief {
    int gold_balance = 0;
    int gold_spend = 0;
    // The money amounts are texts while the gold amounts are ints. A bare 12.5 is refused here,
    // and "12.5" is kept as sent, so any parsing falls to the code that uses the record.
    std::optional<std::string> money_balance;
    std::optional<std::string> money_spend;
    int today_gold_income = 0;
    std::optional<std::string> today_money_income;
    int total_gold_income = 0;
    std::optional<std::string> total_money_income;

    static constexpr auto JsonFields = Json::Fields(
        Json::Field("gold_balance", &Coin_brief::gold_balance), Json::Field("gold_spend", &Coin_brief::gold_spend),
        Json::Field("money_balance", &Coin_brief::money_balance), Json::Field("money_spend", &Coin_brief::money_spend),
        Json::Field("today_gold_income", &Coin_brief::today_gold_income),
        Json::Field("today_money_income", &Coin_brief::today_money_income),
        Json::Field("total_gold_income", &Coin_brief::total_gold_income),
        Json::Field("total_money_income", &Coin_brief::total_money_income));
};

// A number too large for an int, such as 2147483648, is reported as out of range and not cut down
// to fit.
struct Piggy_bank {
    int left_count = 0;
    int left_time = 0;
    int reward = 0;
    int status = 0;
    int task_times = 0;

    static constexpr auto JsonFields = Json::Fields(
        Json::Field("left_count", &Piggy_bank::left_count), Json::Field("left_time", &Piggy_bank::left_time),
        Json::Field("reward", &Piggy_bank::reward), Json::Field("status", &Piggy_bank::status),
        Json::Field("task_times", &Piggy_bank::task_times));
};

struct New_welfare {
    // Needs its own null test: "new_welfare":{} gives a New_welfare whose piggy_bank is still
    // null.
    std::shared_ptr<Piggy_bank> piggy_bank;

    static constexpr auto JsonFields = Json::Fields(Json::Field("piggy_bank", &New_welfare::piggy_bank));
};

struct UserInfoData {
    std::optional<std::string> avatar;
    // An int, unlike the text invite_code below; a quoted number is refused here and a bare one is
    // refused there.
    int bind_invite_code = 0;
    std::shared_ptr<Check_in> check_in;
    std::shared_ptr<Coin_brief> coin_brief;
    // 64 bits wide, since a value such as 1700000000000 would be out of range for an int.
    std::int64_t create_time = 0;
    std::optional<std::string> invite_code;
    std::optional<std::string> invite_link;
    std::shared_ptr<New_welfare> new_welfare;
    std::optional<std::string> nick_name;
    int uid = 0;

    // Keys are compared exactly, case included, and only against the table of the record now open,
    // so invite_code here does not clash with the one in Invite_info.
    static constexpr auto JsonFields = Json::Fields(
        Json::Field("avatar", &UserInfoData::avatar), Json::Field("bind_invite_code", &UserInfoData::bind_invite_code),
        Json::Field("check_in", &UserInfoData::check_in), Json::Field("coin_brief", &UserInfoData::coin_brief),
        Json::Field("create_time", &UserInfoData::create_time), Json::Field("invite_code", &UserInfoData::invite_code),
        Json::Field("invite_link", &UserInfoData::invite_link), Json::Field("new_welfare", &UserInfoData::new_welfare),
        Json::Field("nick_name", &UserInfoData::nick_name), Json::Field("uid", &UserInfoData::uid));
};

// ---- Envelopes: data, status (1000 is success), desc ----

struct VersionCheckRoot {
    // Null when the reply carries no data, which is not a read failure: the body {} reads
    // successfully with data null and status 0.
    std::shared_ptr<VersionCheckData> data;
    // The initial 0 differs from 1000, so a reply without a status does not pass for a success.
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &VersionCheckRoot::data),
                                                    Json::Field("status", &VersionCheckRoot::status),
                                                    Json::Field("desc", &VersionCheckRoot::desc));
};

struct LoginVisitorRoot {
    std::shared_ptr<LoginVisitorData> data;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &LoginVisitorRoot::data),
                                                    Json::Field("status", &LoginVisitorRoot::status),
                                                    Json::Field("desc", &LoginVisitorRoot::desc));
};

struct UserInfoRoot {
    std::shared_ptr<UserInfoData> data;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &UserInfoRoot::data),
                                                    Json::Field("status", &UserInfoRoot::status),
                                                    Json::Field("desc", &UserInfoRoot::desc));
};

struct UserInviteRoot {
    // A plain bool and not a record: an object sent here fails with "data: expected bool, got an
    // object". A false may also mean that the key was missing.
    bool data = false;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &UserInviteRoot::data),
                                                    Json::Field("status", &UserInviteRoot::status),
                                                    Json::Field("desc", &UserInviteRoot::desc));
};

struct UserLogoutRoot {
    bool data = false;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &UserLogoutRoot::data),
                                                    Json::Field("status", &UserLogoutRoot::status),
                                                    Json::Field("desc", &UserLogoutRoot::desc));
};

struct WordCheckRoot {
    // The last of several equal keys counts: "data":1 followed by "data":true reads as true,
    // because the repeated key drops the earlier failure.
    bool data = false;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &WordCheckRoot::data),
                                                    Json::Field("status", &WordCheckRoot::status),
                                                    Json::Field("desc", &WordCheckRoot::desc));
};

}  // namespace Quillborne::AppComponent::Replies
