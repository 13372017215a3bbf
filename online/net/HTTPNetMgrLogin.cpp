// The start of the online services and the login and account families: the start-up with its
// retries, the login steps, the update offer, the user information, the invite and the login
// to-do list.
#include "online/net/HTTPNetMgr.h"

#include "app/boot/AppBoot.h"
#include "app/component/ComponentBoot.h"
#include "app/component/DataAnalyzeComponent.h"
#include "app/component/DataNodeComponent.h"
#include "app/component/DataRecordComponent.h"
#include "app/component/EventComponent.h"
#include "app/component/TimerComponent.h"
#include "app/event/RefreshUseInfoDataEventArgs.h"
#include "kernel/log/Log.h"
#include "kernel/updater/FrameUpdater.h"
#include "kernel/variable/Variable.h"
#include "online/reply/LoginRecords.h"
#include "online/state/NetData.h"
#include "platform/engine/Application.h"
#include "services/config/BuildSettings.h"
#include "services/device/LinkCheck.h"
#include "services/device/SDKTools.h"
#include "ui/messages/MessageBox.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace Quillborne::AppComponent {

namespace {

using Framework::Log;
using Framework::LogLevel;

constexpr std::string_view LoginNode = "PELLAM_LOGIN";
constexpr std::string_view OpenUidSetting = "open_uid";
constexpr std::string_view UidSetting = "uid";
constexpr std::string_view RankLanguage = "cn";
constexpr std::string_view StoreHostsSetting = "StoreHosts";

// Game-clock delays of the start and of the follow-ups a success schedules.
constexpr float LoginAfterInitSeconds = 0.1f;
constexpr float UserInfoAfterLoginSeconds = 0.2f;
constexpr float AccountInfoAfterLoginSeconds = 0.3f;
constexpr float ProductsAfterLoginSeconds = 0.4f;
constexpr float UserInfoAfterInviteSeconds = 0.1f;
constexpr float DelayedRefreshSeconds = 5;

constexpr const char* CannotLoginTitle = "网络错误";
constexpr const char* CannotLoginContent = "请尝试重启。";
constexpr const char* CannotLoginOk = "确定";
constexpr const char* CannotLoginNo = "取消";

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// An update address opens the native offer only when it is https on one of the build's store
// hosts (compared without regard to case): a reply must not send the user anywhere else.
bool IsStoreAddress(std::string_view url)
{
    if (!Framework::LinkCheck::IsHttpsUrl(url)) return false;
    std::string_view rest = url.substr(std::string_view("https://").size());
    const std::string host = Lower(rest.substr(0, rest.find_first_of(":/?#")));
    if (host.empty()) return false;
    const std::string hosts = Framework::BuildSettings::Instance().Get(StoreHostsSetting);
    std::string_view list = hosts;
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view entry = Trim(list.substr(0, comma));
        if (!entry.empty() && Lower(entry) == host) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// One to-do action: what it throws is logged and goes no further.
void RunTodoAction(const HTTPNetMgr::Action& action) noexcept
{
    try {
        action();
    } catch (const std::exception& error) {
        Log::Error("HTTPNetMgr: a login to-do action failed and is dropped: {0}", std::string_view(error.what()));
    } catch (...) {
        Log::Error(std::string_view("HTTPNetMgr: a login to-do action failed and is dropped."));
    }
}

void SetLoginNode(bool loggedIn)
{
    if (AppBoot::DataNode != nullptr) AppBoot::DataNode->SetData(LoginNode, Framework::VarBool(loggedIn));
}

// The quit action handed to the update offer, made once.
const std::function<void()>& QuitAction()
{
    static const std::function<void()> quit = [] { ComponentBoot::Shutdown(ShutdownType::Quit); };
    return quit;
}

}  // namespace

// ---- Start-up ----

void HTTPNetMgr::Init()
{
    SendVersionCheckRequest(nullptr, [this] { OnFirstVersionCheckFail(); });
    PostFollowUp(
        LoginAfterInitSeconds,
        [](HTTPNetMgr& m) { m.SendLoginVisitorRequest(nullptr, [&m] { m.OnUserFirstLoginFail(); }); },
        "the start's login");
}

void HTTPNetMgr::OnFirstVersionCheckFail()
{
    if (!Engine::Application::IsInternetReachable()) return;
    SendVersionCheckRequest(nullptr, [this] { On2ndVersionCheckFail(); });
}

void HTTPNetMgr::On2ndVersionCheckFail() {}

void HTTPNetMgr::OnUserFirstLoginFail()
{
    if (!Engine::Application::IsInternetReachable()) {
        CannotLogin();
        return;
    }
    SendLoginVisitorRequest(nullptr, [this] { OnUser2ndLoginFail(); });
}

void HTTPNetMgr::OnUser2ndLoginFail() { CannotLogin(); }

void HTTPNetMgr::CannotLogin()
{
    // Closing the box does nothing: the login is not tried again.
    (void)Framework::UI::MessageBox::Show(CannotLoginTitle, CannotLoginContent, nullptr, CannotLoginOk, CannotLoginNo,
                                          Framework::UI::MessageBoxShowStyle::Title_Content_Ok);
}

void HTTPNetMgr::CannotVersionCheck() {}

// ---- User information, rank entry, to-do list ----

void HTTPNetMgr::ImmediatlyRefreshUserInfoDataFromNet() { SendUserInfoRequest(nullptr, nullptr); }

void HTTPNetMgr::DelayRefreshUserInfoDataFromNet()
{
    PostFollowUp(DelayedRefreshSeconds, [](HTTPNetMgr& m) { m.ImmediatlyRefreshUserInfoDataFromNet(); },
                 "the delayed user refresh");
}

void HTTPNetMgr::SendGameRankUserRequest(Action onsuccess, Action onfail)
{
    _queryParamGameRankUserLanguage = std::string(RankLanguage);
    OnGameRankUserSuccessAction = std::move(onsuccess);
    OnGameRankUserFailAction = std::move(onfail);
    SendGameRankUserRequest_Get();
}

void HTTPNetMgr::ExecuteLoginTodoAction(Action action)
{
    if (!action) return;
    Framework::FrameUpdater* updater = AppBoot::Updater;
    {
        std::lock_guard lock(LoginActionsTodoListLock);
        if (!m_loginTodoRunsNow || updater == nullptr) {
            LoginActionsTodoList.push_back(std::move(action));
            return;
        }
    }
    // Logged in already: the next main-thread pass runs it, not a later login.
    updater->ExecuteUpdateAction([action = std::move(action)] { RunTodoAction(action); });
}

void HTTPNetMgr::RunLoginTodoList()
{
    // One action at a time off the list, run outside the lock: an action may append another
    // (it runs in this pass), and other threads never wait for a running action.
    for (;;) {
        Action next;
        {
            std::lock_guard lock(LoginActionsTodoListLock);
            if (LoginActionsTodoList.empty()) {
                m_loginTodoRunsNow = true;
                return;
            }
            next = std::move(LoginActionsTodoList.front());
            LoginActionsTodoList.erase(LoginActionsTodoList.begin());
        }
        if (next) RunTodoAction(next);
    }
}

// ---- Hooks of the six families ----

void HTTPNetMgr::OnLoginVisitorSuccess(const LoginVisitorRoot& result)
{
    if (result.data == nullptr) {
        // The core refuses such a reply before the hook; a login without its ids changes nothing.
        Log::Error(std::string_view("HTTPNetMgr: a login reply without data is ignored."));
        return;
    }
    const Replies::LoginVisitorData& login = *result.data;
    App::NetData& net = App::NetData::Instance();
    net.SetLoginInfo(result);
    SetLoginNode(true);
    _openUid = login.open_uid.value_or(std::string());
    _uid = std::to_string(login.uid);
    if (AppBoot::DataRecord != nullptr) {
        AppBoot::DataRecord->SetString(OpenUidSetting, _openUid);
        AppBoot::DataRecord->SetString(UidSetting, _uid);
    }
    net.SetIsLogin(true);
    SendGameRankUserRequest(nullptr, nullptr);
    // The analytics adapters take their user id from the setting written above.
    if (AppBoot::DataAnalyze != nullptr) AppBoot::DataAnalyze->Login();
    PostFollowUp(UserInfoAfterLoginSeconds, [](HTTPNetMgr& m) { m.SendUserInfoRequest(nullptr, nullptr); },
                 "the login's user information");
    PostFollowUp(AccountInfoAfterLoginSeconds, [](HTTPNetMgr& m) { m.SendWithdrawAccountInfoRequest(nullptr, nullptr); },
                 "the login's withdraw account information");
    PostFollowUp(
        ProductsAfterLoginSeconds,
        [](HTTPNetMgr& m) { m.SendWithdrawProductsRequest(nullptr, nullptr, ProductType::wechat); },
        "the login's withdraw products");
    RunLoginTodoList();
}

void HTTPNetMgr::OnLoginVisitorFail(HTTPMsgFailType /*failType*/)
{
    {
        std::lock_guard lock(LoginActionsTodoListLock);
        m_loginTodoRunsNow = false;
    }
    App::NetData::Instance().SetIsLogin(false);
    SetLoginNode(false);
}

void HTTPNetMgr::OnVersionCheckSuccess(const VersionCheckRoot& result)
{
    if (result.data == nullptr || !result.data->update_flag) return;
    const Replies::VersionCheckData& version = *result.data;
    const std::string link = version.ver_link.value_or(std::string());
    if (!IsStoreAddress(link)) {
        Log::Write(LogLevel::Warning,
                   std::string_view("HTTPNetMgr: update offer refused: its address is not https on a store host of the build."));
        return;
    }
    Framework::SDKTools::Instance().GoToUpdateApp(link, version.title.value_or(std::string()),
                                                  version.ver_desc.value_or(std::string()), version.force_flag == 1,
                                                  QuitAction());
}

void HTTPNetMgr::OnVersionCheckFail(HTTPMsgFailType /*failType*/) {}

void HTTPNetMgr::OnUserInfoSuccess(const UserInfoRoot& result)
{
    if (result.data == nullptr) {
        Log::Error(std::string_view("HTTPNetMgr: a user information reply without data is ignored."));
        return;
    }
    const Replies::UserInfoData& user = *result.data;
    App::NetData& net = App::NetData::Instance();
    net.SetAvatarAddress(user.avatar);
    net.SetInviteInfo(user.invite_code, user.bind_invite_code == 1, user.invite_link);
    // NetData shares the reply's records.
    net.SetUserMoneyInfo(user.coin_brief);
    net.SetUserCheckinInfo(user.check_in);
    FireRefreshUseInfoData();
}

void HTTPNetMgr::OnUserInfoFail(HTTPMsgFailType /*failType*/) {}

void HTTPNetMgr::OnUserInviteSuccess(const UserInviteRoot& /*result*/)
{
    App::NetData::Instance().OnUserInviteSuccess();
    FireRefreshUseInfoData();
    PostFollowUp(UserInfoAfterInviteSeconds, [](HTTPNetMgr& m) { m.ImmediatlyRefreshUserInfoDataFromNet(); },
                 "the invite's user information");
}

void HTTPNetMgr::OnUserInviteFail(HTTPMsgFailType /*failType*/, const std::string& msg) { ShowToast(msg); }

void HTTPNetMgr::OnUserLogoutSuccess(const UserLogoutRoot& /*result*/) {}
void HTTPNetMgr::OnUserLogoutFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnWordCheckSuccess(const WordCheckRoot& /*result*/) {}
void HTTPNetMgr::OnWordCheckFail(HTTPMsgFailType /*failType*/) {}

}  // namespace Quillborne::AppComponent
