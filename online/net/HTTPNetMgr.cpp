// The request core of the game-server client: creation, the common parameters, the signature,
// the query, the User-Agent, the table of the 28 families and the one template that sends a
// request of any family and completes it exactly once.
#include "online/net/HTTPNetMgr.h"

#include "app/boot/AppBoot.h"
#include "app/component/EventComponent.h"
#include "app/component/TimeComponent.h"
#include "app/component/TimerComponent.h"
#include "app/event/RefreshUseInfoDataEventArgs.h"
#include "kernel/log/Log.h"
#include "kernel/log/RunGuarded.h"
#include "online/state/NetData.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/net/DownloadHandler.h"
#include "platform/net/WebRequest.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/Encrypt.h"
#include "services/device/LinkCheck.h"
#include "services/device/SDKTools.h"
#include "services/files/AppConfig.h"
#include "services/json/JsonHelper.h"
#include "services/timers/DeviceClock.h"
#include "ui/messages/FloatMessage.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Quillborne::AppComponent {

using Framework::Log;
using Framework::LogLevel;

// The state of one request from send to completion. SendFamily fills it and puts it in m_pending;
// OnTransferCompleted or OnTimeOut takes it out by id and calls finish or fail. Whoever takes it
// out owns it, so the transfer and the copied actions live until the hooks and actions have run.
// FailAtOnce uses one on the stack with only onFail set.
struct HTTPNetMgr::PendingRequest {
    // Timer and transfer callbacks keep this number, not a pointer, so a callback that comes after
    // completion just finds no match.
    std::uint64_t id = 0;
    std::size_t row = 0;
    Action onSuccess;
    Action onFail;
    // -1 means there is no time-out to cancel: not posted, already fired, or taken back. Only
    // values above 0 are passed to Cancel.
    TimerId timer = -1;
    // Which field of the client shows this family's newest time-out. TakePending needs it to mark
    // the family idle without knowing the family at compile time.
    TimerId HTTPNetMgr::*familyTimer = nullptr;
    std::unique_ptr<Engine::WebRequest> request;
    Engine::DownloadHandlerBuffer* buffer = nullptr;  // owned by the request
    // The two function pointers hold the row's template instantiations, so code that has only an
    // id at run time still reaches the right Root type and hooks.
    void (*finish)(HTTPNetMgr&, PendingRequest&) = nullptr;
    void (*fail)(HTTPNetMgr&, PendingRequest&, HTTPNetMgr::HTTPMsgFailType, const std::string& outcome) = nullptr;
};

// ---- Creation ----

HTTPNetMgr::HTTPNetMgr() = default;
// Defined here, where PendingRequest is complete: destroying m_pending deletes its elements, which
// the compiler cannot do from a forward declaration.
HTTPNetMgr::~HTTPNetMgr() = default;

// Fills both groups of parameters before any request needs them: the device flags, which the timer
// refreshes later, and the values InitCommonParams sets once. Without a timer component the client
// still starts and keeps the flags read here.
void HTTPNetMgr::OnSingletonInit()
{
    (void)App::NetData::Instance();
    if (AppBoot::Timer != nullptr) {
        // The callback holds a handle instead of `this`, so a timer that fires after the client is
        // gone finds null and does nothing.
        Engine::ObjectHandle<HTTPNetMgr> self(this);
        m_refreshTimer = AppBoot::Timer->Post2Scale(
            [self](int tick) {
                if (HTTPNetMgr* alive = self.Get()) alive->RefreshInfoPer30senconds(tick);
            },
            30.0f);
    } else {
        Log::Error("HTTPNetMgr: no timer component; the 30 s refresh of the device flags is not posted.");
    }
    RefreshUserAgentInfo();
    RefreshCommonParams();
    InitCommonParams();
}

void HTTPNetMgr::OnDestroy()
{
    // Nothing of ours may run after the client is gone: transfers end without completions and
    // the time-outs are taken back (with the timer module already shut down, none is left).
    if (AppBoot::Timer != nullptr && AppBoot::Timer->HasModule()) {
        // A request whose time-out was not posted or was reset holds -1 and is skipped.
        for (const auto& pending : m_pending)
            if (pending->timer > 0) (void)AppBoot::Timer->Cancel(pending->timer);
        if (m_refreshTimer > 0) (void)AppBoot::Timer->Cancel(m_refreshTimer);
    }
    m_pending.clear();
    ComponentSingleton<HTTPNetMgr>::OnDestroy();
}

// ---- Settings of the build ----

std::string HTTPNetMgr::AppKey() { return Framework::BuildSettings::Instance().Get("AppKey"); }

// Every path in the table starts with a slash and is appended directly, so the host setting must
// not end with one: host + "/Mossfern" + "/api/word/check" + "?" + query.
std::string HTTPNetMgr::HTTP_BASE_URL() { return Framework::BuildSettings::Instance().Get("GameServerHost") + "/Mossfern"; }

// Returns the PEM text of the configured file, read once per path and kept. An empty result tells
// SendFamily to leave the transfer's trust settings alone. The reference is to a member, so its
// text changes when a later call sees another path.
const std::string& HTTPNetMgr::TrustedCertificates()
{
    const std::string path = Framework::BuildSettings::Instance().Get("GameServerCaFile");
    if (path != m_trustedPemPath) {
        // The path is remembered before the read, so a file that cannot be read is logged once and
        // not tried again until the setting names another path.
        m_trustedPemPath = path;
        // Cleared before the read, so certificates of the previous path never stay in use when the
        // new file fails or the path becomes empty.
        m_trustedPem.clear();
        if (!path.empty()) {
            std::ifstream file(path, std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            // A failed open leaves the stream in the fail state, which is tested here. An empty
            // file opens normally: nothing is logged and the text stays empty, with the same
            // effect as no file.
            if (!file) Log::Error("HTTPNetMgr: the game server's certificate file cannot be read; the system's trust anchors are used.");
            else m_trustedPem = text.str();
        }
    }
    return m_trustedPem;
}

// ---- Common parameters ----

void HTTPNetMgr::InitCommonParams()
{
    // The configuration may be absent; the version name is then empty and the version code "0",
    // and requests are still sent with those values.
    const std::shared_ptr<Framework::AppConfig> config = Framework::AppConfig::Instance();
    _appVersion = config ? config->MainVersion() : std::string();
    _appVersionCode = std::to_string(config ? config->VersionCode() : 0);
    Framework::SDKTools& tools = Framework::SDKTools::Instance();
    _channel = tools.GetChannelID();
    _deviceId = tools.GetDeviceID();
    _up = GetPlatformUp();
    // _appTs and _appSign are filled anew for each request by GetCommonMap and AddMapSign.
    // _openUid travels as an empty "open_uid=" until it is set.
    _uid.clear();
    _appTs.clear();
    _appSign.clear();
    _openUid.clear();
}

// Reads the device flags again into the text form the query uses. GetCommonMap copies these
// members, so a refresh affects requests sent afterwards and not those already on their way.
void HTTPNetMgr::RefreshCommonParams()
{
    Framework::SDKTools& tools = Framework::SDKTools::Instance();
    // The string is built from a count and a character, so true gives "1" and false gives "0";
    // std::to_string is not needed for a bool.
    const auto flag = [](bool on) { return std::string(1, on ? '1' : '0'); };
    _isRoot = flag(tools.GetIsDeviceRooted());
    _simCardNum = std::to_string(tools.GetSimCardNum());
    _isDeveMode = flag(tools.GetIsDevMode());
    _isSimulator = flag(tools.GetIsEmulator());
}

// Builds the User-Agent from platform, system and model, hands it to the platform for all web
// requests and keeps the text that results.
void HTTPNetMgr::RefreshUserAgentInfo()
{
    std::string joined = Engine::Application::platform() + ";" + Engine::SystemInfo::operatingSystem() + ";" +
                         Engine::SystemInfo::deviceModel();
    // Parentheses are removed from the parts so that the only pair left is the outer one added
    // below: "A;B (C);D" becomes "ruvoght(A;B C;D)".
    std::erase_if(joined, [](char c) { return c == '(' || c == ')'; });
    // The platform drops the bytes a header cannot hold; the text kept is the one sent.
    Engine::WebRequest::SetUserAgent("ruvoght(" + joined + ")");
    // Read back after setting instead of keeping the joined text, so m_userAgent equals what is
    // really sent.
    m_userAgent = Engine::WebRequest::UserAgent();
}

void HTTPNetMgr::RefreshInfoPer30senconds(int /*number*/)
{
    // The timer that called this has fired, so its id is dropped first; OnDestroy then does not
    // try to cancel it.
    m_refreshTimer = -1;
    RefreshUserAgentInfo();
    RefreshCommonParams();
}

// The result differs from Unix time by the device's zone offset: at UTC+8 it is 28800 larger. It
// is 0 when the local time cannot be converted.
std::int64_t HTTPNetMgr::GetCurrentTime()
{
    // The device's calendar date and time of day counted as if it were UTC, whole seconds.
    const std::optional<std::int64_t> civil = Framework::Timer::DeviceClock::CivilMilliseconds(Engine::Clock::LocalNow());
    // Integer division drops the milliseconds: 28810999 gives 28810.
    return civil ? *civil / 1000 : 0;
}

std::string HTTPNetMgr::GetCurrentTimeStamp() { return std::to_string(GetCurrentTime()); }

// Builds the parameters that every family sends. The time stamp is taken here, so the map belongs
// to one request: SendFamily asks for a new one each time, adds the family's own fields and signs
// it last.
HTTPNetMgr::ParamMap HTTPNetMgr::GetCommonMap()
{
    // Set before the map is built because the map takes its "app_ts" from this member; the stamp
    // in the member and the one sent are the same.
    _appTs = GetCurrentTimeStamp();
    return ParamMap{{"app_key", AppKey()},        {"ver_name", _appVersion}, {"ver_code", _appVersionCode},
                    {"channel", _channel},        {"device_id", _deviceId},  {"up", _up},
                    {"app_ts", _appTs},           {"open_uid", _openUid},    {"root", _isRoot},
                    {"sim_count", _simCardNum},   {"dev_mode", _isDeveMode}, {"simulator", _isSimulator}};
}

// Signs the map in place. It must be the last change before GetParams: a key added afterwards
// would be in the query but not in the signed text.
HTTPNetMgr::ParamMap& HTTPNetMgr::AddMapSign(ParamMap& map)
{
    // An earlier signature must not be part of the text to be signed; with it removed, signing the
    // same map twice gives the same result.
    map.erase("app_sign");
    _appSign = GetSign(map, Framework::BuildSettings::Instance().Get("AppSecret"));
    map["app_sign"] = _appSign;
    return map;
}

// Joins each key and its value without separators, in the map's order, appends the secret and
// hashes the whole. With a = "1", b = null and the secret "k" the text hashed is "a1bk". Raw
// values are used here; the percent encoding is applied only in GetParams.
std::string HTTPNetMgr::GetSign(const ParamMap& map, std::string_view secret)
{
    std::string text;
    for (const auto& [key, value] : map) {
        text += key;
        // A null value adds nothing, so null and empty sign alike, just as both read "key=" in the
        // query.
        if (value) text += *value;
    }
    text += secret;
    return Framework::Encrypt::Md532(text);
}

// Writes the query in the same map order as GetSign. With a = "1" and b = null the result is
// "a=1&b=": a null value keeps its key. An empty map gives an empty string.
std::string HTTPNetMgr::GetParams(const ParamMap& map)
{
    std::string query;
    bool first = true;
    for (const auto& [key, value] : map) {
        // The separator goes before each pair except the first, so the query neither starts nor
        // ends with "&".
        if (!first) query += '&';
        first = false;
        query += Framework::LinkCheck::PercentEncode(key);
        query += '=';
        if (value) query += Framework::LinkCheck::PercentEncode(*value);
    }
    return query;
}

// ---- Helpers of the entries ----

std::string HTTPNetMgr::BodyJson(const ParamMap& body) { return Framework::JsonHelper::ToJson(body); }

// Gives the milliseconds from a start stamp to now as text: a stamp of "1000" read at 4500 gives
// "3500". Null, empty or unreadable stamps give null instead of a made-up duration. A stamp later
// than now gives a negative number.
std::optional<std::string> HTTPNetMgr::PlayTimeSince(const std::optional<std::string>& startStamp)
{
    if (!startStamp || startStamp->empty()) return std::nullopt;
    const std::string& text = *startStamp;
    std::int64_t start = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no leading space and accepts no plus sign, and it reports a number too
    // large for 64 bits as an error.
    const auto [ptr, error] = std::from_chars(text.data(), end, start);
    // The second test refuses trailing text: "12a" parses as 12 but stops before the end, so it
    // counts as unreadable.
    if (error != std::errc() || ptr != end) return std::nullopt;
    // The time component is used when it exists, otherwise the engine clock. The start stamp must
    // be in milliseconds of the same clock, or the difference is not the play time.
    const std::int64_t now = AppBoot::Time != nullptr ? static_cast<std::int64_t>(AppBoot::Time->GetLocalTimeStampMilliseconds())
                                                      : Engine::Clock::UtcNowMilliseconds();
    return std::to_string(now - start);
}

// Writes three coordinates as one text with semicolons between them: 1.5, 0 and 2 give "1.5;0;2".
// The device's language cannot turn the decimal point into a comma.
std::string HTTPNetMgr::TouchText(float x, float y, float z)
{
    std::string text;
    for (const float value : {x, y, z}) {
        // Seven significant digits with sign, point and exponent take about 13 characters, for
        // example "-1.234568e+07", so 32 is enough and the result's error code is not looked at.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
        std::string part(buffer, result.ptr);
        // C's "%.7G" in capitals: 1.234568E+07, 1E-05, INF, NAN; no locale reaches to_chars.
        for (char& c : part) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        // An empty text marks the first value; to_chars writes at least one character, so the test
        // holds for the later ones.
        if (!text.empty()) text += ';';
        text += part;
    }
    return text;
}

// Encrypts one field with the key from the build settings. Null and empty both come back as an
// empty string without going through the cipher, so a missing field stays recognisable as missing.
std::string HTTPNetMgr::EncryptField(const std::optional<std::string>& text)
{
    if (!text || text->empty()) return {};
    return Framework::Encrypt::DESEnCode(*text, Framework::BuildSettings::Instance().Get("DesFieldKey"));
}

// ---- The table of families ----

namespace {

using HTTPMsgFailType = HTTPNetMgr::HTTPMsgFailType;
using FailOnly = void (HTTPNetMgr::*)(HTTPMsgFailType);
using FailWithMessage = void (HTTPNetMgr::*)(HTTPMsgFailType, const std::string&);

// The families' own signed query keys.
constexpr std::string_view kInviteCode[] = {"invite_code"};
// These lists only describe the families. SendFamily does not read them: the row's addFields hook
// puts the values in the map, so a key added or renamed there must be changed here as well.
constexpr std::string_view kReason[] = {"reason"};
constexpr std::string_view kContent[] = {"content"};
constexpr std::string_view kIdCard[] = {"real_name", "id_no"};
constexpr std::string_view kBindWechat[] = {"access_token", "real_name", "wx_nickname", "wx_avatar", "id_no", "open_id"};
constexpr std::string_view kProductType[] = {"product_type"};
// Shared by the pre-check and the order itself.
constexpr std::string_view kProductId[] = {"product_id"};
constexpr std::string_view kLanguage[] = {"language"};
// Shared by the two end-of-game packet families, whose JSON body carries the task id too.
constexpr std::string_view kTaskId[] = {"task_id"};
constexpr std::string_view kPreTaskId[] = {"pre_task_id"};
// Shared by the two ad reward families. AdInspireCallback posts to the same path but has no keys
// of its own.
constexpr std::string_view kAdReward[] = {"ad_master", "ad_space", "task_key", "task_id", "finish", "play_time"};

// One row: what the family sends, where its caller's pair and time-out live, how its reply
// reads (Root) and which hooks it runs. The fail hook takes a message in some families; the
// messages of a failed response and of the time-out are the row's.
template <class Root, class FailHook>
struct Row {
    // The flag after the method is true for the families whose sender passes a JSON body.
    // SendFamily goes by the body it is given, not by the flag, so the two must be kept in step by
    // hand.
    HTTPNetMgr::FamilyInfo info;
    // The rows hold pointers to members, not values: the actions are read from the client at the
    // moment of sending and copied into the request.
    HTTPNetMgr::Action HTTPNetMgr::*successAction;
    HTTPNetMgr::Action HTTPNetMgr::*failAction;
    // Read when a request is sent; changing the member later affects the next request and not one
    // already waiting.
    float HTTPNetMgr::*timeOut;
    HTTPNetMgr::TimerId HTTPNetMgr::*timer;
    // Null for families without own query fields. It runs before the map is signed, so whatever it
    // adds is covered by the signature.
    HTTPNetMgr::ParamMap& (HTTPNetMgr::*addFields)(HTTPNetMgr::ParamMap&);
    // The parameter type of this hook decides Root, and with it how Finish reads the reply.
    void (HTTPNetMgr::*onSuccess)(const Root&);
    // Either FailOnly or FailWithMessage. The rows name the type explicitly, and Fail chooses the
    // matching call from it at compile time.
    FailHook onFail;
    // Used for ResponseFail and Other, and only when the hook takes a message; for a FailOnly row
    // both texts are ignored.
    std::string_view responseFailMessage{};
    std::string_view timeOutMessage{};
};

// Lets a row be written as Row{...} with Root taken from the success hook and FailHook from the
// fail hook. The two messages may be left out. A new field that rows set needs a parameter here in
// the same position.
template <class Root, class FailHook>
Row(HTTPNetMgr::FamilyInfo, HTTPNetMgr::Action HTTPNetMgr::*, HTTPNetMgr::Action HTTPNetMgr::*, float HTTPNetMgr::*,
    HTTPNetMgr::TimerId HTTPNetMgr::*, HTTPNetMgr::ParamMap& (HTTPNetMgr::*)(HTTPNetMgr::ParamMap&),
    void (HTTPNetMgr::*)(const Root&), FailHook, std::string_view = {}, std::string_view = {}) -> Row<Root, FailHook>;

// Recovers the reply type from a row's type for Finish. The general template is left undefined, so
// using it on anything but a Row does not compile.
template <class T>
struct RowRoot;
template <class Root, class FailHook>
struct RowRoot<Row<Root, FailHook>> {
    using type = Root;
};

// Tells Finish at compile time whether a reply's data member can be null and therefore has to be
// checked.
template <class T>
inline constexpr bool IsSharedPointer = false;
template <class T>
inline constexpr bool IsSharedPointer<std::shared_ptr<T>> = true;

// The row indices, in the order of the server's API table.
enum FamilyIndex : std::size_t {
    // Each name must stand at the same position as its row in FamilyTable::rows, since it is used
    // as the tuple index. The static_assert there compares only the number of entries; two swapped
    // rows would compile and send the wrong family.
    kLoginVisitor, kVersionCheck, kUserInfo, kUserInvite, kUserLogout, kWordCheck,
    kAccountBindIdCard, kUserIdCardAuthentication,
    kWithdrawAccountBindWechat, kWithdrawAccountInfo, kWithdrawProducts, kWithdrawOrderPreCheck, kWithdrawOrder,
    kGameRank, kGameRankUser,
    kTaskTaskKey, kGamePlayStart, kGamePlayEnd,
    kGameStartLevelPassPacket, kGameStartRandomPacket, kGameEndLevelPassPacket, kGameEndRandomPacket,
    kGetTaskIdLevelPass, kGetTaskIdRandom, kGetTaskIdRandomDouble,
    kAdInspireCallback, kTaskLevelPassAdReward, kTaskRandomAdReward,
    kFamilyCount
};

// Takes only the name and path from the table, giving lines such as "http UserInfo
// /api/auth/user/info: ok". The query stays out because it carries the signature and the user's
// fields.
void LogOutcome(const HTTPNetMgr::FamilyInfo& info, std::string_view outcome)
{
    Log::Write(LogLevel::Info, "http " + std::string(info.name) + " " + std::string(info.path) + ": " + std::string(outcome));
}

// Runs a hook or a caller's action; whatever it throws is logged and goes no further.
template <class F>
void Guarded(const HTTPNetMgr::FamilyInfo& info, std::string_view what, F&& run)
{
    (void)Framework::RunGuarded(std::forward<F>(run),
                                [&] { return "http " + std::string(info.name) + ": the " + std::string(what); });
}

}  // namespace


// Joins the table with the code that depends on it. Fail, FailEntry and Finish are instantiated
// once per row index, so each family gets its own reply type and hooks while the steps are written
// once. To add a family, add a row here and its name at the same position in FamilyIndex.
struct HTTPNetMgr::FamilyTable {
    using M = HTTPNetMgr;

    // A tuple and not an array, because rows with different reply types or fail hooks are
    // different types. Several rows share a path, for example the three that post to
    // "/api/auth/game/play/start"; each still has its own actions, time-out and hooks, so they can
    // be pending side by side.
    static constexpr auto rows = std::make_tuple(
        Row{{"LoginVisitor", "/api/login/visitor", "POST", false, {}, "LoginVisitorRoot"},
            &M::OnLoginVisitorSuccessAction, &M::OnLoginVisitorFailAction, &M::_timeOutLoginVisitorSecond, &M::_timerLoginVisitor,
            nullptr, &M::OnLoginVisitorSuccess, FailOnly{&M::OnLoginVisitorFail}},
        Row{{"VersionCheck", "/api/version/check", "GET", false, {}, "VersionCheckRoot"},
            &M::OnVersionCheckSuccessAction, &M::OnVersionCheckFailAction, &M::_timeOutVersionCheckSecond, &M::_timerVersionCheck,
            nullptr, &M::OnVersionCheckSuccess, FailOnly{&M::OnVersionCheckFail}},
        Row{{"UserInfo", "/api/auth/user/info", "GET", false, {}, "UserInfoRoot"},
            &M::OnUserInfoSuccessAction, &M::OnUserInfoFailAction, &M::_timeOutUserInfoSecond, &M::_timerUserInfo,
            nullptr, &M::OnUserInfoSuccess, FailOnly{&M::OnUserInfoFail}},
        Row{{"UserInvite", "/api/auth/user/invite", "POST", false, kInviteCode, "UserInviteRoot"},
            &M::OnUserInviteSuccessAction, &M::OnUserInviteFailAction, &M::_timeOutUserInviteSecond, &M::_timerUserInvite,
            &M::AddUserInviteCustomField, &M::OnUserInviteSuccess, FailWithMessage{&M::OnUserInviteFail}, "网络连接失败", "网络超时"},
        Row{{"UserLogout", "/api/auth/user/logoff", "POST", false, kReason, "UserLogoutRoot"},
            &M::OnUserLogoutSuccessAction, &M::OnUserLogoutFailAction, &M::_timeOutUserLogoutSecond, &M::_timerUserLogout,
            &M::AddUserLogoutCustomField, &M::OnUserLogoutSuccess, FailOnly{&M::OnUserLogoutFail}},
        Row{{"WordCheck", "/api/word/check", "POST", false, kContent, "WordCheckRoot"},
            &M::OnWordCheckSuccessAction, &M::OnWordCheckFailAction, &M::_timeOutWordCheckSecond, &M::_timerWordCheck,
            &M::AddWordCheckCustomField, &M::OnWordCheckSuccess, FailOnly{&M::OnWordCheckFail}},
        Row{{"AccountBindIdCard", "/api/auth/account/bind/id_card", "POST", false, kIdCard, "AccountBindIdCardRoot"},
            &M::OnAccountBindIdCardSuccessAction, &M::OnAccountBindIdCardFailAction, &M::_timeOutAccountBindIdCardSecond,
            &M::_timerAccountBindIdCard, &M::AddAccountBindIdCardCustomField, &M::OnAccountBindIdCardSuccess,
            FailWithMessage{&M::OnAccountBindIdCardFail}, "网络消息失败", "网络超时"},
        Row{{"UserIdCardAuthentication", "/api/auth/user/id_card/authentication", "GET", false, {}, "UserIdCardAuthenticationRoot"},
            &M::OnUserIdCardAuthenticationSuccessAction, &M::OnUserIdCardAuthenticationFailAction,
            &M::_timeOutUserIdCardAuthenticationSecond, &M::_timerUserIdCardAuthentication, nullptr,
            &M::OnUserIdCardAuthenticationSuccess, FailOnly{&M::OnUserIdCardAuthenticationFail}},
        Row{{"WithdrawAccountBindWechat", "/api/auth/withdraw/account/bind/wx", "POST", false, kBindWechat,
             "WithdrawAccountBindWechatRoot"},
            &M::OnWithdrawAccountBindWechatSuccessAction, &M::OnWithdrawAccountBindWechatFailAction,
            &M::_timeOutWithdrawAccountBindWechatSecond, &M::_timerWithdrawAccountBindWechat,
            &M::AddWithdrawAccountBindWechatCustomField, &M::OnWithdrawAccountBindWechatSuccess,
            FailWithMessage{&M::OnWithdrawAccountBindWechatFail}, "", ""},
        Row{{"WithdrawAccountInfo", "/api/auth/withdraw/account/info", "GET", false, {}, "WithdrawAccountInfoRoot"},
            &M::OnWithdrawAccountInfoSuccessAction, &M::OnWithdrawAccountInfoFailAction, &M::_timeOutWithdrawAccountInfoSecond,
            &M::_timerWithdrawAccountInfo, nullptr, &M::OnWithdrawAccountInfoSuccess, FailOnly{&M::OnWithdrawAccountInfoFail}},
        Row{{"WithdrawProducts", "/api/auth/withdraw/products", "GET", false, kProductType, "WithdrawProductsRoot"},
            &M::OnWithdrawProductsSuccessAction, &M::OnWithdrawProductsFailAction, &M::_timeOutWithdrawProductsSecond,
            &M::_timerWithdrawProducts, &M::AddWithdrawProductsCustomField, &M::OnWithdrawProductsSuccess,
            FailOnly{&M::OnWithdrawProductsFail}},
        Row{{"WithdrawOrderPreCheck", "/api/auth/withdraw/order/pre/check", "POST", false, kProductId, "WithdrawOrderPreCheckRoot"},
            &M::OnWithdrawOrderPreCheckSuccessAction, &M::OnWithdrawOrderPreCheckFailAction,
            &M::_timeOutWithdrawOrderPreCheckSecond, &M::_timerWithdrawOrderPreCheck, &M::AddWithdrawOrderPreCheckCustomField,
            &M::OnWithdrawOrderPreCheckSuccess, FailOnly{&M::OnWithdrawOrderPreCheckFail}},
        Row{{"WithdrawOrder", "/api/auth/withdraw/order", "POST", false, kProductId, "WithdrawOrderRoot"},
            &M::OnWithdrawOrderSuccessAction, &M::OnWithdrawOrderFailAction, &M::_timeOutWithdrawOrderSecond, &M::_timerWithdrawOrder,
            &M::AddWithdrawOrderCustomField, &M::OnWithdrawOrderSuccess, FailWithMessage{&M::OnWithdrawOrderFail}, "", ""},
        Row{{"GameRank", "/api/auth/game/rank/v1", "POST", true, {}, "GameRankRoot"},
            &M::OnGameRankSuccessAction, &M::OnGameRankFailAction, &M::_timeOutGameRankSecond, &M::_timerGameRank,
            nullptr, &M::OnGameRankSuccess, FailOnly{&M::OnGameRankFail}},
        Row{{"GameRankUser", "/api/auth/game/rank/user", "GET", false, kLanguage, "GameRankUserRoot"},
            &M::OnGameRankUserSuccessAction, &M::OnGameRankUserFailAction, &M::_timeOutGameRankUserSecond, &M::_timerGameRankUser,
            &M::AddGameRankUserCustomField, &M::OnGameRankUserSuccess, FailOnly{&M::OnGameRankUserFail}},
        Row{{"TaskTaskKey", "/task/taskKey", "GET", false, {}, "TaskTaskKeyRoot"},
            &M::OnTaskTaskKeySuccessAction, &M::OnTaskTaskKeyFailAction, &M::_timeOutTaskTaskKeySecond, &M::_timerTaskTaskKey,
            nullptr, &M::OnTaskTaskKeySuccess, FailOnly{&M::OnTaskTaskKeyFail}},
        Row{{"GamePlayStart", "/api/auth/game/play/start", "POST", true, {}, "GamePlayStartRoot"},
            &M::OnGamePlayStartSuccessAction, &M::OnGamePlayStartFailAction, &M::_timeOutGamePlayStartSecond, &M::_timerGamePlayStart,
            nullptr, &M::OnGamePlayStartSuccess, FailOnly{&M::OnGamePlayStartFail}},
        Row{{"GamePlayEnd", "/api/auth/game/play/end", "POST", true, {}, "GamePlayEndRoot"},
            &M::OnGamePlayEndSuccessAction, &M::OnGamePlayEndFailAction, &M::_timeOutGamePlayEndSecond, &M::_timerGamePlayEnd,
            nullptr, &M::OnGamePlayEndSuccess, FailOnly{&M::OnGamePlayEndFail}},
        Row{{"GameStartLevelPassPacket", "/api/auth/game/play/start", "POST", true, {}, "GamePlayStartRoot"},
            &M::OnGameStartLevelPassPacketSuccessAction, &M::OnGameStartLevelPassPacketFailAction,
            &M::_timeOutGameStartLevelPassPacketSecond, &M::_timerGameStartLevelPassPacket, nullptr,
            &M::OnGameStartLevelPassPacketSuccess, FailOnly{&M::OnGameStartLevelPassPacketFail}},
        Row{{"GameStartRandomPacket", "/api/auth/game/play/start", "POST", true, {}, "GamePlayStartRoot"},
            &M::OnGameStartRandomPacketSuccessAction, &M::OnGameStartRandomPacketFailAction,
            &M::_timeOutGameStartRandomPacketSecond, &M::_timerGameStartRandomPacket, nullptr,
            &M::OnGameStartRandomPacketSuccess, FailOnly{&M::OnGameStartRandomPacketFail}},
        Row{{"GameEndLevelPassPacket", "/api/auth/game/play/end", "POST", true, kTaskId, "GamePlayEndRoot"},
            &M::OnGameEndLevelPassPacketSuccessAction, &M::OnGameEndLevelPassPacketFailAction,
            &M::_timeOutGameEndLevelPassPacketSecond, &M::_timerGameEndLevelPassPacket, &M::AddGameEndLevelPassPacketCustomField,
            &M::OnGameEndLevelPassPacketSuccess, FailOnly{&M::OnGameEndLevelPassPacketFail}},
        Row{{"GameEndRandomPacket", "/api/auth/game/play/end", "POST", true, kTaskId, "GamePlayEndRoot"},
            &M::OnGameEndRandomPacketSuccessAction, &M::OnGameEndRandomPacketFailAction, &M::_timeOutGameEndRandomPacketSecond,
            &M::_timerGameEndRandomPacket, &M::AddGameEndRandomPacketCustomField, &M::OnGameEndRandomPacketSuccess,
            FailOnly{&M::OnGameEndRandomPacketFail}},
        Row{{"GetTaskIdLevelPass", "/api/auth/task/a_level_reward", "GET", false, {}, "TaskTaskKeyRoot"},
            &M::OnGetTaskIdLevelPassSuccessAction, &M::OnGetTaskIdLevelPassFailAction, &M::_timeOutGetTaskIdLevelPassSecond,
            &M::_timerGetTaskIdLevelPass, nullptr, &M::OnGetTaskIdLevelPassSuccess, FailOnly{&M::OnGetTaskIdLevelPassFail}},
        Row{{"GetTaskIdRandom", "/api/auth/task/a_random_red_packet", "GET", false, {}, "TaskTaskKeyRoot"},
            &M::OnGetTaskIdRandomSuccessAction, &M::OnGetTaskIdRandomFailAction, &M::_timeOutGetTaskIdRandomSecond,
            &M::_timerGetTaskIdRandom, nullptr, &M::OnGetTaskIdRandomSuccess, FailOnly{&M::OnGetTaskIdRandomFail}},
        Row{{"GetTaskIdRandomDouble", "/api/auth/task/a_random_red_packet_e", "GET", false, kPreTaskId, "TaskTaskKeyRoot"},
            &M::OnGetTaskIdRandomDoubleSuccessAction, &M::OnGetTaskIdRandomDoubleFailAction,
            &M::_timeOutGetTaskIdRandomDoubleSecond, &M::_timerGetTaskIdRandomDouble, &M::AddGetTaskIdRandomDoubleCustomField,
            &M::OnGetTaskIdRandomDoubleSuccess, FailOnly{&M::OnGetTaskIdRandomDoubleFail}},
        Row{{"AdInspireCallback", "/api/auth/ad/inspire/callback", "POST", false, {}, "AdInspireCallbackRoot"},
            &M::OnAdInspireCallbackSuccessAction, &M::OnAdInspireCallbackFailAction, &M::_timeOutAdInspireCallbackSecond,
            &M::_timerAdInspireCallback, nullptr, &M::OnAdInspireCallbackSuccess, FailOnly{&M::OnAdInspireCallbackFail}},
        Row{{"TaskLevelPassAdReward", "/api/auth/ad/inspire/callback", "POST", false, kAdReward, "AdInspireCallbackRoot"},
            &M::OnTaskLevelPassAdRewardSuccessAction, &M::OnTaskLevelPassAdRewardFailAction,
            &M::_timeOutTaskLevelPassAdRewardSecond, &M::_timerTaskLevelPassAdReward, &M::AddTaskLevelPassAdRewardCustomField,
            &M::OnTaskLevelPassAdRewardSuccess, FailOnly{&M::OnTaskLevelPassAdRewardFail}},
        Row{{"TaskRandomAdReward", "/api/auth/ad/inspire/callback", "POST", false, kAdReward, "AdInspireCallbackRoot"},
            &M::OnTaskRandomAdRewardSuccessAction, &M::OnTaskRandomAdRewardFailAction, &M::_timeOutTaskRandomAdRewardSecond,
            &M::_timerTaskRandomAdReward, &M::AddTaskRandomAdRewardCustomField, &M::OnTaskRandomAdRewardSuccess,
            FailOnly{&M::OnTaskRandomAdRewardFail}});

    // Catches a row without an index name or a name without a row; it does not check their order.
    static_assert(std::tuple_size_v<decltype(rows)> == kFamilyCount);

    // The descriptive part of each row as a plain array in the same order. Code that has only a
    // name or a run-time index can use it, which the tuple does not allow.
    static constexpr auto infos = std::apply([](const auto&... row) { return std::array{row.info...}; }, rows);

    // The fail hook with the family's message, then the caller's fail action.
    template <std::size_t I>
    static void Fail(HTTPNetMgr& self, PendingRequest& pending, HTTPMsgFailType type, const std::string& outcome,
                     const std::string& desc = {})
    {
        // Every failure of a family ends here, whether it comes from the reply, the time-out or
        // FailAtOnce. From `pending` it reads only the fail action, which is why a nearly empty
        // one is enough for FailAtOnce.
        const auto& row = std::get<I>(rows);
        LogOutcome(row.info, outcome);
        // The hook and the caller's action are guarded separately, so a hook that throws does not
        // keep the caller from hearing of the failure. For hooks with a message, StatusFail passes
        // the server's text, TimeOut the row's time-out text, and ResponseFail and Other the row's
        // response text.
        Guarded(row.info, "fail hook", [&] {
            if constexpr (std::is_same_v<std::decay_t<decltype(row.onFail)>, FailWithMessage>) {
                std::string message = type == HTTPMsgFailType::StatusFail ? desc
                                      : type == HTTPMsgFailType::TimeOut  ? std::string(row.timeOutMessage)
                                                                          : std::string(row.responseFailMessage);
                (self.*row.onFail)(type, message);
            } else {
                (void)desc;
                (self.*row.onFail)(type);
            }
        });
        // The action is optional; calling an empty std::function would throw.
        if (pending.onFail) Guarded(row.info, "fail action", pending.onFail);
    }

    // Has exactly the parameters of PendingRequest::fail. A function pointer carries no default
    // arguments, so Fail with its extra description cannot be stored directly. OnTimeOut has no
    // server text to pass anyway.
    template <std::size_t I>
    static void FailEntry(HTTPNetMgr& self, PendingRequest& pending, HTTPMsgFailType type, const std::string& outcome)
    {
        Fail<I>(self, pending, type, outcome);
    }

    // The reply of a transfer that ended: read, judged and handed to the hooks and the caller.
    template <std::size_t I>
    static void Finish(HTTPNetMgr& self, PendingRequest& pending)
    {
        using Root = typename RowRoot<std::decay_t<decltype(std::get<I>(rows))>>::type;
        // The checks run from the transport inwards: size, connection, HTTP code, body, JSON,
        // status, data. The first that fails ends the method through Fail, so exactly one of the
        // success path and the failure path runs.
        const auto& row = std::get<I>(rows);
        const Engine::WebRequest& request = *pending.request;
        const long http = request.responseCode();
        // Tested before the transfer's result, so an oversized reply is logged as such, whatever
        // result the cut-off transfer reports.
        if (pending.buffer != nullptr && pending.buffer->exceededLimit())
            return Fail<I>(self, pending, HTTPMsgFailType::ResponseFail, "ResponseFail (reply over 1 MiB)");
        // ProtocolError is let through on purpose: the server did answer, and the next check logs
        // its HTTP code instead of "no response".
        if (request.result() != Engine::WebRequestResult::Success && request.result() != Engine::WebRequestResult::ProtocolError)
            return Fail<I>(self, pending, HTTPMsgFailType::ResponseFail, "ResponseFail (no response)");
        if (!Engine::WebRequest::IsSuccessCode(http))
            return Fail<I>(self, pending, HTTPMsgFailType::ResponseFail, "ResponseFail (HTTP " + std::to_string(http) + ")");
        // Without a buffer the body counts as empty and is refused by the next check.
        const std::string body = pending.buffer != nullptr ? pending.buffer->text() : std::string();
        if (body.empty())
            return Fail<I>(self, pending, HTTPMsgFailType::ResponseFail,
                           "ResponseFail (HTTP " + std::to_string(http) + " without a body)");
        Root root;
        std::string error;
        if (!Replies::ReplyReader::Read<Root>(body, root, error))
            return Fail<I>(self, pending, HTTPMsgFailType::ResponseFail, "ResponseFail (reply does not read: " + error + ")");
        // Any status but 1000 is the server's refusal, not a broken reply. Status 1001 with desc
        // "x" logs "status 1001" and passes "x" to a hook that takes a message; a missing desc
        // becomes empty. The server's text is not logged.
        if (root.status != 1000)
            return Fail<I>(self, pending, HTTPMsgFailType::StatusFail, "status " + std::to_string(root.status),
                           root.desc.value_or(std::string()));
        // For replies whose data is a shared pointer, this lets the success hook use root.data
        // without a null check of its own. For other replies the block is not compiled.
        if constexpr (IsSharedPointer<std::decay_t<decltype(root.data)>>) {
            if (root.data == nullptr)
                return Fail<I>(self, pending, HTTPMsgFailType::ResponseFail, "ResponseFail (status 1000 without data)");
        }
        LogOutcome(row.info, "ok");
        // The hook runs before the caller's action, so the action sees the state the hook has set.
        // If the hook throws, the action still runs.
        Guarded(row.info, "success hook", [&] { (self.*row.onSuccess)(root); });
        if (pending.onSuccess) Guarded(row.info, "success action", pending.onSuccess);
    }
};

// The view is over a static constant array, so it stays valid for the whole run of the program.
std::span<const HTTPNetMgr::FamilyInfo> HTTPNetMgr::Families() { return FamilyTable::infos; }

// Runs a family's failure path without sending anything, with the type Other. The hook and the
// action run before this method returns, so a caller must be ready to hear of the failure during
// its own call.
void HTTPNetMgr::FailAtOnce(std::string_view family, const Action& onfail, std::string_view why)
{
    // Never enters m_pending and has neither transfer nor timer, so it does not count as pending
    // and leaves the family's timer field untouched.
    PendingRequest pending;
    pending.onFail = onfail;
    const std::string outcome = "Other (" + std::string(why) + ")";
    bool found = false;
    // Turns a run-time name into the compile-time index that Fail needs: the fold compares the
    // name with each row in turn, and `found` keeps the later rows from running once one has
    // matched.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((!found && FamilyTable::infos[I].name == family
              ? (found = true, FamilyTable::Fail<I>(*this, pending, HTTPMsgFailType::Other, outcome))
              : void()),
         ...);
    }(std::make_index_sequence<kFamilyCount>{});
    if (found) return;
    // Still the caller's fail action: a caller always hears once.
    Log::Error("HTTPNetMgr: no family named " + std::string(family) + " to fail.");
    // With no row there is no fail hook to run; only the action is called, guarded like the
    // others.
    if (onfail) (void)Framework::RunGuarded(onfail, [] { return std::string("HTTPNetMgr: a fail action"); });
}

// ---- Helpers every family's hooks use ----

void HTTPNetMgr::ShowToast(const std::optional<std::string>& text)
{
    // Server texts are optional; null and empty show nothing instead of an empty message box.
    if (!text || text->empty()) return;
    (void)Framework::UI::FloatMessage::Show(*text, 2);
}

// Runs `work` once after the delay, provided the client still exists. `what` serves only the log
// line. Without a timer component the work is dropped, not run at once.
void HTTPNetMgr::PostFollowUp(float delay, std::function<void(HTTPNetMgr&)> work, std::string_view what)
{
    if (AppBoot::Timer == nullptr) {
        Log::Error("HTTPNetMgr: no timer component, {0} is not scheduled.", what);
        return;
    }
    // The id of this timer is not kept, so OnDestroy cannot cancel it; the handle is what stops
    // the work after the client is gone.
    Engine::ObjectHandle<HTTPNetMgr> self(this);
    (void)AppBoot::Timer->Post2Scale(
        [self, work = std::move(work)](int) {
            if (HTTPNetMgr* alive = self.Get()) work(*alive);
        },
        delay);
}

// Tells listeners that the user data changed. Without an event component the data stays as it is
// and only the announcement is left out.
void HTTPNetMgr::FireRefreshUseInfoData()
{
    if (AppBoot::Event == nullptr) {
        Log::Error(std::string_view("HTTPNetMgr: no event component, the user data refresh is not announced."));
        return;
    }
    AppBoot::Event->Fire(std::any(App::RefreshUseInfoDataEventArgs::EventId), App::RefreshUseInfoDataEventArgs::Create());
}

// Looks for an exact, case-sensitive match. The pointer is into the static table and must not be
// deleted; null means there is no such family.
const HTTPNetMgr::FamilyInfo* HTTPNetMgr::FindFamily(std::string_view name)
{
    for (const FamilyInfo& info : FamilyTable::infos)
        if (info.name == name) return &info;
    return nullptr;
}

// ---- One request of a family ----

template <std::size_t I>
void HTTPNetMgr::SendFamily(std::optional<std::string> jsonBody)
{
    // Sends one request in a fixed order: copy the caller's actions, arm the time-out, build and
    // sign the query, set up the transfer, store the request, start it. Fields the family sends
    // must be set on the client before this call, because they are read here.
    const auto& row = std::get<I>(FamilyTable::rows);
    auto pending = std::make_unique<PendingRequest>();
    // Ids are not reused, so a late callback of an old request cannot hit a newer one.
    const std::uint64_t id = m_nextRequestId++;
    pending->id = id;
    pending->row = I;
    // The caller's pair goes with this request: a later request of the family replaces the
    // family's pair, never this one.
    pending->onSuccess = this->*row.successAction;
    pending->onFail = this->*row.failAction;
    pending->familyTimer = row.timer;
    // From here on the row index is carried by these two pointers; the time-out path knows only
    // the id.
    pending->finish = &FamilyTable::template Finish<I>;
    pending->fail = &FamilyTable::template FailEntry<I>;

    Engine::ObjectHandle<HTTPNetMgr> self(this);
    if (AppBoot::Timer != nullptr) {
        pending->timer = AppBoot::Timer->Post2Scale(
            [self, id](int) {
                if (HTTPNetMgr* alive = self.Get()) alive->OnTimeOut(id);
            },
            this->*row.timeOut);
        // An id of 0 is turned into -1, so that this file has one value for "no time-out".
        if (pending->timer == 0) pending->timer = -1;
    } else {
        Log::Error("http " + std::string(row.info.name) + ": no timer component; the request has no time-out.");
    }
    // The field names the newest request only. With an older request still waiting on timer 41 and
    // this one on 42, the field becomes 42, while 41 stays in the older request's own record and
    // still fires.
    this->*row.timer = pending->timer;

    ParamMap map = GetCommonMap();
    // Must come between GetCommonMap and AddMapSign, so the family's fields are in the map when it
    // is signed.
    if (row.addFields != nullptr) (this->*row.addFields)(map);
    AddMapSign(map);
    std::string url = HTTP_BASE_URL();
    // The path is not percent-encoded; the table holds plain ASCII paths.
    url += row.info.path;
    url += '?';
    url += GetParams(map);

    // The method is decided by comparing with "GET"; any other text in a row means POST.
    auto request = std::make_unique<Engine::WebRequest>(std::move(url),
                                                        row.info.method == "GET" ? Engine::WebMethod::Get : Engine::WebMethod::Post);
    auto buffer = std::make_unique<Engine::DownloadHandlerBuffer>(kMaxReplyBytes);
    // The plain pointer is taken before ownership moves to the request. It stays valid as long as
    // pending->request does, and Finish reads the reply through it.
    pending->buffer = buffer.get();
    request->SetDownloadHandler(std::move(buffer));
    // The transfer's own limit, independent of the family's time-out. It still applies when there
    // is no timer component or the family's timer was reset.
    request->SetTimeout(s_transferLimitSeconds);
    // Without a body even a POST carries its fields only in the query.
    if (jsonBody) request->SetRequestBody(std::move(*jsonBody), "application/json");
    if (const std::string& pem = TrustedCertificates(); !pem.empty()) request->SetTrustedCertificates(pem);
    // Uses the id and not the request it is given: if the time-out came first, the id is no longer
    // in m_pending and the reply is dropped.
    request->SetCompleted([self, id](Engine::WebRequest&) {
        if (HTTPNetMgr* alive = self.Get()) alive->OnTransferCompleted(I, id);
    });
    // Taken before the two moves below. Moving a unique_ptr does not move the object, so the
    // reference stays good until the request is destroyed.
    Engine::WebRequest& sent = *request;
    pending->request = std::move(request);
    // Stored before sending, so that a completion that arrives during SendWebRequest already finds
    // its request.
    m_pending.push_back(std::move(pending));
    // Nothing may use `sent` or the request after this call, since a completion could already have
    // taken it out and destroyed it.
    sent.SendWebRequest();
}

// The gate that makes a completion happen once: the first of reply and time-out gets the request,
// the other gets null. If the field holds 42, taking the request with timer 41 leaves it alone,
// and taking the one with 42 sets it to -1.
std::unique_ptr<HTTPNetMgr::PendingRequest> HTTPNetMgr::TakePending(std::uint64_t id)
{
    auto it = std::find_if(m_pending.begin(), m_pending.end(), [&](const auto& pending) { return pending->id == id; });
    if (it == m_pending.end()) return nullptr;
    std::unique_ptr<PendingRequest> pending = std::move(*it);
    // Removed before any hook or action runs, so these may send new requests and change m_pending
    // freely.
    m_pending.erase(it);
    // The family is idle again unless a newer request armed its own time-out.
    if (pending->familyTimer != nullptr && this->*pending->familyTimer == pending->timer) this->*pending->familyTimer = -1;
    return pending;
}

int HTTPNetMgr::PendingRequestCount() const { return static_cast<int>(m_pending.size()); }

// The row comes along only for the log line of a late reply, when the request's own record is
// already gone.
void HTTPNetMgr::OnTransferCompleted(std::size_t row, std::uint64_t id)
{
    std::unique_ptr<PendingRequest> pending = TakePending(id);
    if (!pending) {
        // Already completed (by its time-out, which also aborted the transfer): a reply is
        // never handled twice.
        if (row < FamilyTable::infos.size()) LogOutcome(FamilyTable::infos[row], "late reply dropped");
        return;
    }
    // Taken back before finish, so the time-out does not fire later for a request that has its
    // reply.
    if (pending->timer > 0 && AppBoot::Timer != nullptr) (void)AppBoot::Timer->Cancel(pending->timer);
    pending->timer = -1;
    // The local pointer keeps the request, its buffer and its actions alive until the hooks and
    // the caller's action have returned.
    pending->finish(*this, *pending);
}

// The counterpart of OnTransferCompleted, called by the timer posted in SendFamily. It fails the
// request with the type TimeOut and does not look at anything received so far.
void HTTPNetMgr::OnTimeOut(std::uint64_t id)
{
    // Taken out before the abort: if aborting reports a completion, OnTransferCompleted finds
    // nothing and only logs a late reply.
    std::unique_ptr<PendingRequest> pending = TakePending(id);
    if (!pending) return;
    pending->timer = -1;
    // The caller hears of the time-out once; whatever the server sends later is not read.
    if (pending->request) pending->request->Abort();
    pending->fail(*this, *pending, HTTPMsgFailType::TimeOut, "TimeOut");
}

// Takes back the time-out of the family's newest request and leaves the request itself pending, so
// its reply is still handled. Older requests of the family keep their own time-outs.
void HTTPNetMgr::ResetFamilyTimer(TimerId& timer)
{
    if (timer > 0) {
        if (AppBoot::Timer != nullptr) (void)AppBoot::Timer->Cancel(timer);
        // The matching request must forget the id too, or its completion would cancel a timer that
        // is already gone. `timer` is a reference to the family's field, so this search has to
        // come before the field is set to -1.
        for (const auto& pending : m_pending)
            if (pending->timer == timer) pending->timer = -1;
    }
    timer = -1;
}

// ---- Senders ----

void HTTPNetMgr::SendLoginVisitorRequest_Post() { SendFamily<kLoginVisitor>(); }
void HTTPNetMgr::SendVersionCheckRequest_Get() { SendFamily<kVersionCheck>(); }
void HTTPNetMgr::SendUserInfoRequest_Get() { SendFamily<kUserInfo>(); }
void HTTPNetMgr::SendUserInviteRequest_Post() { SendFamily<kUserInvite>(); }
void HTTPNetMgr::SendUserLogoutRequest_Post() { SendFamily<kUserLogout>(); }
void HTTPNetMgr::SendWordCheckRequest_Post() { SendFamily<kWordCheck>(); }
void HTTPNetMgr::SendAccountBindIdCardRequest_Post() { SendFamily<kAccountBindIdCard>(); }
void HTTPNetMgr::SendUserIdCardAuthenticationRequest_Get() { SendFamily<kUserIdCardAuthentication>(); }
void HTTPNetMgr::SendWithdrawAccountBindWechatRequest_Post() { SendFamily<kWithdrawAccountBindWechat>(); }
void HTTPNetMgr::SendWithdrawAccountInfoRequest_Get() { SendFamily<kWithdrawAccountInfo>(); }
void HTTPNetMgr::SendWithdrawProductsRequest_Get() { SendFamily<kWithdrawProducts>(); }
void HTTPNetMgr::SendWithdrawOrderPreCheckRequest_Post() { SendFamily<kWithdrawOrderPreCheck>(); }
void HTTPNetMgr::SendWithdrawOrderRequest_Post() { SendFamily<kWithdrawOrder>(); }
// The one body made from a record and not from a ParamMap.
void HTTPNetMgr::SendGameRankRequest_Post(const GameRankUploadInfo& uploadInfo)
{
    SendFamily<kGameRank>(Framework::JsonHelper::ToJson(uploadInfo));
}
void HTTPNetMgr::SendGameRankUserRequest_Get() { SendFamily<kGameRankUser>(); }
void HTTPNetMgr::SendTaskTaskKeyRequest_Get() { SendFamily<kTaskTaskKey>(); }
void HTTPNetMgr::SendGamePlayStartRequest_Post(const ParamMap& gamePlayStartUploadInfo)
{
    SendFamily<kGamePlayStart>(BodyJson(gamePlayStartUploadInfo));
}
// Takes the map by value because touch records are added to it; the caller's map stays unchanged.
void HTTPNetMgr::SendGamePlayEndRequest_Post(ParamMap gamePlayEndUploadInfo)
{
    // Has to run before BodyJson, which turns the map into the text that is sent.
    AddTouchRecords(gamePlayEndUploadInfo, false);
    SendFamily<kGamePlayEnd>(BodyJson(gamePlayEndUploadInfo));
}
// Posts to the same path as GamePlayStart; the fixed task_key in the body tells the server which
// kind of game start it is. The separate family keeps its actions and time-out apart.
void HTTPNetMgr::SendGameStartLevelPassPacketRequest_Post()
{
    SendFamily<kGameStartLevelPassPacket>(BodyJson(ParamMap{{"task_key", "a_level_reward"}}));
}
void HTTPNetMgr::SendGameStartRandomPacketRequest_Post()
{
    SendFamily<kGameStartRandomPacket>(BodyJson(ParamMap{{"task_key", "a_random_red_packet"}}));
}
// The body is read from the _GameEndLevelPassPacket members at this moment, so they must be set
// before the call; a later change does not reach this request.
void HTTPNetMgr::SendGameEndLevelPassPacketRequest_Post()
{
    ParamMap body{{"play_time", _play_time_GameEndLevelPassPacket},
                  {"task_key", _task_key_GameEndLevelPassPacket},
                  {"task_id", _task_id_GameEndLevelPassPacket}};
    AddTouchRecords(body, true);
    SendFamily<kGameEndLevelPassPacket>(BodyJson(body));
}
// Works like the level pass sender but from the _GameEndRandomPacket members, so the two can be
// prepared and pending independently.
void HTTPNetMgr::SendGameEndRandomPacketRequest_Post()
{
    ParamMap body{{"play_time", _play_time_GameEndRandomPacket},
                  {"task_key", _task_key_GameEndRandomPacket},
                  {"task_id", _task_id_GameEndRandomPacket}};
    AddTouchRecords(body, false);
    SendFamily<kGameEndRandomPacket>(BodyJson(body));
}
void HTTPNetMgr::SendGetTaskIdLevelPassRequest_Get() { SendFamily<kGetTaskIdLevelPass>(); }
void HTTPNetMgr::SendGetTaskIdRandomRequest_Get() { SendFamily<kGetTaskIdRandom>(); }
// Unlike the two senders above, this one has a query field of its own, pre_task_id, which its
// row's addFields hook supplies.
void HTTPNetMgr::SendGetTaskIdRandomDoubleRequest_Get() { SendFamily<kGetTaskIdRandomDouble>(); }
void HTTPNetMgr::SendAdInspireCallbackRequest_Post() { SendFamily<kAdInspireCallback>(); }
// This sender and the next share path, keys and reply type and differ in their actions, hooks,
// time-outs and field sources.
void HTTPNetMgr::SendTaskLevelPassAdRewardRequest_Post() { SendFamily<kTaskLevelPassAdReward>(); }
void HTTPNetMgr::SendTaskRandomAdRewardRequest_Post() { SendFamily<kTaskRandomAdReward>(); }

// ---- Time-outs ----

void HTTPNetMgr::ResetLoginVisitorTimer() { ResetFamilyTimer(_timerLoginVisitor); }
// Like the other Reset methods, this stops only the time-out and not the request. Called with
// nothing pending, it just sets the field to -1.
void HTTPNetMgr::ResetVersionCheckTimer() { ResetFamilyTimer(_timerVersionCheck); }
void HTTPNetMgr::ResetUserInfoTimer() { ResetFamilyTimer(_timerUserInfo); }
void HTTPNetMgr::ResetUserInviteTimer() { ResetFamilyTimer(_timerUserInvite); }
void HTTPNetMgr::ResetUserLogoutTimer() { ResetFamilyTimer(_timerUserLogout); }
void HTTPNetMgr::ResetWordCheckTimer() { ResetFamilyTimer(_timerWordCheck); }
void HTTPNetMgr::ResetAccountBindIdCardTimer() { ResetFamilyTimer(_timerAccountBindIdCard); }
void HTTPNetMgr::ResetUserIdCardAuthenticationTimer() { ResetFamilyTimer(_timerUserIdCardAuthentication); }
void HTTPNetMgr::ResetWithdrawAccountBindWechatTimer() { ResetFamilyTimer(_timerWithdrawAccountBindWechat); }
void HTTPNetMgr::ResetWithdrawAccountInfoTimer() { ResetFamilyTimer(_timerWithdrawAccountInfo); }
void HTTPNetMgr::ResetWithdrawProductsTimer() { ResetFamilyTimer(_timerWithdrawProducts); }
void HTTPNetMgr::ResetWithdrawOrderPreCheckTimer() { ResetFamilyTimer(_timerWithdrawOrderPreCheck); }
void HTTPNetMgr::ResetWithdrawOrderTimer() { ResetFamilyTimer(_timerWithdrawOrder); }
void HTTPNetMgr::ResetGameRankTimer() { ResetFamilyTimer(_timerGameRank); }
void HTTPNetMgr::ResetGameRankUserTimer() { ResetFamilyTimer(_timerGameRankUser); }
void HTTPNetMgr::ResetTaskTaskKeyTimer() { ResetFamilyTimer(_timerTaskTaskKey); }
void HTTPNetMgr::ResetGamePlayStartTimer() { ResetFamilyTimer(_timerGamePlayStart); }
void HTTPNetMgr::ResetGamePlayEndTimer() { ResetFamilyTimer(_timerGamePlayEnd); }
void HTTPNetMgr::ResetGameStartLevelPassPacketTimer() { ResetFamilyTimer(_timerGameStartLevelPassPacket); }
void HTTPNetMgr::ResetGameStartRandomPacketTimer() { ResetFamilyTimer(_timerGameStartRandomPacket); }
void HTTPNetMgr::ResetGameEndLevelPassPacketTimer() { ResetFamilyTimer(_timerGameEndLevelPassPacket); }
void HTTPNetMgr::ResetGameEndRandomPacketTimer() { ResetFamilyTimer(_timerGameEndRandomPacket); }
void HTTPNetMgr::ResetGetTaskIdLevelPassTimer() { ResetFamilyTimer(_timerGetTaskIdLevelPass); }
void HTTPNetMgr::ResetGetTaskIdRandomTimer() { ResetFamilyTimer(_timerGetTaskIdRandom); }
void HTTPNetMgr::ResetGetTaskIdRandomDoubleTimer() { ResetFamilyTimer(_timerGetTaskIdRandomDouble); }
void HTTPNetMgr::ResetAdInspireCallbackTimer() { ResetFamilyTimer(_timerAdInspireCallback); }
void HTTPNetMgr::ResetTaskLevelPassAdRewardTimer() { ResetFamilyTimer(_timerTaskLevelPassAdReward); }
void HTTPNetMgr::ResetTaskRandomAdRewardTimer() { ResetFamilyTimer(_timerTaskRandomAdReward); }

}  // namespace Quillborne::AppComponent
