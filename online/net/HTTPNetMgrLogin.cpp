// The start of the online services and the login and account families: the start-up with its
// retries, the login steps, the update offer, the user information, the invite and the login
// to-do list.
#include "online/net/HTTPNetMgr.h"

namespace Quillborne::AppComponent {

void HTTPNetMgr::Init() {}

void HTTPNetMgr::OnUserFirstLoginFail() {}
void HTTPNetMgr::OnUser2ndLoginFail() {}
void HTTPNetMgr::OnFirstVersionCheckFail() {}
void HTTPNetMgr::On2ndVersionCheckFail() {}
void HTTPNetMgr::CannotLogin() {}
void HTTPNetMgr::CannotVersionCheck() {}

void HTTPNetMgr::ImmediatlyRefreshUserInfoDataFromNet() {}
void HTTPNetMgr::DelayRefreshUserInfoDataFromNet() {}
void HTTPNetMgr::SendGameRankUserRequest(Action /*onsuccess*/, Action /*onfail*/) {}
void HTTPNetMgr::ExecuteLoginTodoAction(Action /*action*/) {}

void HTTPNetMgr::OnLoginVisitorSuccess(const LoginVisitorRoot& /*result*/) {}
void HTTPNetMgr::OnLoginVisitorFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnVersionCheckSuccess(const VersionCheckRoot& /*result*/) {}
void HTTPNetMgr::OnVersionCheckFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnUserInfoSuccess(const UserInfoRoot& /*result*/) {}
void HTTPNetMgr::OnUserInfoFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnUserInviteSuccess(const UserInviteRoot& /*result*/) {}
void HTTPNetMgr::OnUserInviteFail(HTTPMsgFailType /*failType*/, const std::string& /*msg*/) {}
void HTTPNetMgr::OnUserLogoutSuccess(const UserLogoutRoot& /*result*/) {}
void HTTPNetMgr::OnUserLogoutFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnWordCheckSuccess(const WordCheckRoot& /*result*/) {}
void HTTPNetMgr::OnWordCheckFail(HTTPMsgFailType /*failType*/) {}

}  // namespace Quillborne::AppComponent
