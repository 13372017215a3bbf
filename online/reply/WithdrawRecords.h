// Records of the identity and withdrawal replies: identity-card binding and verification, the
// payout account, the withdrawal products, the order pre-check and the order.
#pragma once

#include "services/json/JsonFields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillborne::AppComponent::Replies {

namespace Json = Framework::Json;

// Nested record of both AccountBindIdCardRoot and UserIdCardAuthenticationRoot, so a member added,
// renamed or retyped here changes how both replies are read.
struct UserIdCardAuthenticationData {
    int age = 0;
    // Declared std::int64_t so that the reader picks Kind::Long: 3000000000 reads here, while in
    // age or result, which are int, the same number fails the whole reply.
    std::int64_t current_time = 0;
    std::optional<std::string> name;
    int result = 0;

    // The reader takes the kind from the member's C++ type, not from the key. A member left out of
    // this list keeps its default, because its key is then skipped as unknown.
    static constexpr auto JsonFields = Json::Fields(
        Json::Field("age", &UserIdCardAuthenticationData::age),
        Json::Field("current_time", &UserIdCardAuthenticationData::current_time),
        Json::Field("name", &UserIdCardAuthenticationData::name), Json::Field("result", &UserIdCardAuthenticationData::result));
};

// A text here has three states: unset when its key is absent or null, empty for "", and filled.
// Test the optional before reading it.
struct WithdrawAccountInfoData {
    std::optional<std::string> alipay_account;
    std::optional<std::string> bank_account;
    std::optional<std::string> id_card;
    std::optional<std::string> phone;
    std::optional<std::string> real_name;
    // An int, so 2147483647 is the largest uid that reads; 2147483648, null or a quoted "12" fails
    // the whole account reply.
    int uid = 0;
    std::optional<std::string> wx_account;
    std::optional<std::string> wx_nickname;

    static constexpr auto JsonFields = Json::Fields(
        Json::Field("alipay_account", &WithdrawAccountInfoData::alipay_account),
        Json::Field("bank_account", &WithdrawAccountInfoData::bank_account), Json::Field("id_card", &WithdrawAccountInfoData::id_card),
        Json::Field("phone", &WithdrawAccountInfoData::phone), Json::Field("real_name", &WithdrawAccountInfoData::real_name),
        Json::Field("uid", &WithdrawAccountInfoData::uid), Json::Field("wx_account", &WithdrawAccountInfoData::wx_account),
        Json::Field("wx_nickname", &WithdrawAccountInfoData::wx_nickname));
};

// One element of the list in WithdrawProductsRoot. The reader appends a default-built element and
// fills it in place, so the initialisers here are what an absent key leaves behind; one bad value
// in one product fails the entire list.
struct WithdrawProductsData {
    // Text, not a number: "0.30" keeps its digits as sent, while an unquoted 0.30 fails the read.
    // The same holds for face_price.
    std::optional<std::string> actual_price;
    // An absent key leaves false, so such a product reads as one that cannot be bought; null is
    // not taken as false but fails the read.
    bool can_buy = false;
    std::optional<std::string> can_not_buy_msg;
    int check_in_days = 0;
    std::optional<std::string> desc;
    std::optional<std::string> face_price;
    int id = 0;
    std::optional<std::string> image;
    std::optional<std::string> name;
    int need_check_in_days = 0;
    int need_pass_level = 0;
    int pass_level = 0;
    std::optional<std::string> withdraw_type;
    std::optional<std::string> withdraw_type_desc;

    static constexpr auto JsonFields = Json::Fields(
        Json::Field("actual_price", &WithdrawProductsData::actual_price), Json::Field("can_buy", &WithdrawProductsData::can_buy),
        Json::Field("can_not_buy_msg", &WithdrawProductsData::can_not_buy_msg),
        Json::Field("check_in_days", &WithdrawProductsData::check_in_days), Json::Field("desc", &WithdrawProductsData::desc),
        Json::Field("face_price", &WithdrawProductsData::face_price), Json::Field("id", &WithdrawProductsData::id),
        Json::Field("image", &WithdrawProductsData::image), Json::Field("name", &WithdrawProductsData::name),
        Json::Field("need_check_in_days", &WithdrawProductsData::need_check_in_days),
        Json::Field("need_pass_level", &WithdrawProductsData::need_pass_level),
        Json::Field("pass_level", &WithdrawProductsData::pass_level),
        Json::Field("withdraw_type", &WithdrawProductsData::withdraw_type),
        Json::Field("withdraw_type_desc", &WithdrawProductsData::withdraw_type_desc));
};

// Both flags start at false, so an empty object yields a record with neither pass nor no_limit
// set. Reading only stores the numbers and flags; it compares no count with its limit.
struct WithdrawOrderPreCheckData {
    int invite_num = 0;
    int invite_num_limit = 0;
    int money_limit = 0;
    bool no_limit = false;
    bool pass = false;
    int success_user = 0;
    int success_user_limit = 0;

    static constexpr auto JsonFields = Json::Fields(
        Json::Field("invite_num", &WithdrawOrderPreCheckData::invite_num),
        Json::Field("invite_num_limit", &WithdrawOrderPreCheckData::invite_num_limit),
        Json::Field("money_limit", &WithdrawOrderPreCheckData::money_limit), Json::Field("no_limit", &WithdrawOrderPreCheckData::no_limit),
        Json::Field("pass", &WithdrawOrderPreCheckData::pass), Json::Field("success_user", &WithdrawOrderPreCheckData::success_user),
        Json::Field("success_user_limit", &WithdrawOrderPreCheckData::success_user_limit));
};

// ---- Envelopes: data, status (1000 is success), desc ----

struct AccountBindIdCardRoot {
    // Null when the key is absent or null, even if status reads as 1000, so test it before use.
    // Copies of the envelope share the one record it points at.
    std::shared_ptr<UserIdCardAuthenticationData> data;
    // Starts at 0, which is not the success value, so a reply without a status does not pass for a
    // success.
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &AccountBindIdCardRoot::data),
                                                    Json::Field("status", &AccountBindIdCardRoot::status),
                                                    Json::Field("desc", &AccountBindIdCardRoot::desc));
};

struct UserIdCardAuthenticationRoot {
    std::shared_ptr<UserIdCardAuthenticationData> data;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &UserIdCardAuthenticationRoot::data),
                                                    Json::Field("status", &UserIdCardAuthenticationRoot::status),
                                                    Json::Field("desc", &UserIdCardAuthenticationRoot::desc));
};

struct WithdrawAccountBindWechatRoot {
    // A bare bool, so unlike the record envelopes it has no unset state: a null or an object in
    // its place fails the read, whatever the status says.
    bool data = false;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &WithdrawAccountBindWechatRoot::data),
                                                    Json::Field("status", &WithdrawAccountBindWechatRoot::status),
                                                    Json::Field("desc", &WithdrawAccountBindWechatRoot::desc));
};

struct WithdrawAccountInfoRoot {
    std::shared_ptr<WithdrawAccountInfoData> data;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &WithdrawAccountInfoRoot::data),
                                                    Json::Field("status", &WithdrawAccountInfoRoot::status),
                                                    Json::Field("desc", &WithdrawAccountInfoRoot::desc));
};

struct WithdrawProductsRoot {
    // An absent or null data leaves the pointer null, [] gives a vector of size 0, and two objects
    // give size 2. Check the pointer first, then the size.
    std::shared_ptr<std::vector<WithdrawProductsData>> data;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &WithdrawProductsRoot::data),
                                                    Json::Field("status", &WithdrawProductsRoot::status),
                                                    Json::Field("desc", &WithdrawProductsRoot::desc));
};

struct WithdrawOrderPreCheckRoot {
    std::shared_ptr<WithdrawOrderPreCheckData> data;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &WithdrawOrderPreCheckRoot::data),
                                                    Json::Field("status", &WithdrawOrderPreCheckRoot::status),
                                                    Json::Field("desc", &WithdrawOrderPreCheckRoot::desc));
};

struct WithdrawOrderRoot {
    // False is also the default, so a reply without data cannot be told from one that sent false.
    bool data = false;
    int status = 0;
    std::optional<std::string> desc;

    static constexpr auto JsonFields = Json::Fields(Json::Field("data", &WithdrawOrderRoot::data),
                                                    Json::Field("status", &WithdrawOrderRoot::status),
                                                    Json::Field("desc", &WithdrawOrderRoot::desc));
};

}  // namespace Quillborne::AppComponent::Replies
