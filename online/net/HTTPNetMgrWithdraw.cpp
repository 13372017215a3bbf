// The hooks of the identity-verification and withdrawal families: what their replies change
// in the online user state, their follow-up requests and their toasts.
#include "online/net/HTTPNetMgr.h"

#include "online/state/NetData.h"

namespace Quillborne::AppComponent {

void HTTPNetMgr::OnAccountBindIdCardSuccess(const AccountBindIdCardRoot& /*result*/) {}
void HTTPNetMgr::OnAccountBindIdCardFail(HTTPMsgFailType /*failType*/, const std::string& /*msg*/) {}
void HTTPNetMgr::OnUserIdCardAuthenticationSuccess(const UserIdCardAuthenticationRoot& /*result*/) {}
void HTTPNetMgr::OnUserIdCardAuthenticationFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnWithdrawAccountBindWechatSuccess(const WithdrawAccountBindWechatRoot& /*result*/) {}
void HTTPNetMgr::OnWithdrawAccountBindWechatFail(HTTPMsgFailType /*failType*/, const std::string& /*msg*/) {}
void HTTPNetMgr::OnWithdrawAccountInfoSuccess(const WithdrawAccountInfoRoot& /*result*/) {}
void HTTPNetMgr::OnWithdrawAccountInfoFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnWithdrawProductsSuccess(const WithdrawProductsRoot& /*result*/) {}
void HTTPNetMgr::OnWithdrawProductsFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnWithdrawOrderPreCheckSuccess(const WithdrawOrderPreCheckRoot& /*result*/) {}
void HTTPNetMgr::OnWithdrawOrderPreCheckFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnWithdrawOrderSuccess(const WithdrawOrderRoot& /*result*/) {}
void HTTPNetMgr::OnWithdrawOrderFail(HTTPMsgFailType /*failType*/, const std::string& /*msg*/) {}

}  // namespace Quillborne::AppComponent
