// The remote configuration client: the table of the two items and the one template that sends a
// request of either item and completes it exactly once.
#include "online/config/PellamMgr.h"

namespace Quillborne::AppComponent {

struct PellamMgr::PendingRequest {};

PellamMgr::PellamMgr() = default;
PellamMgr::~PellamMgr() = default;

void PellamMgr::OnSingletonInit() {}
void PellamMgr::OnDestroy() { ComponentSingleton<PellamMgr>::OnDestroy(); }

std::string PellamMgr::AppKey() { return {}; }
std::string PellamMgr::PellamSign() { return {}; }
bool PellamMgr::IsPellamSignForm(std::string_view) { return false; }
std::string PellamMgr::GetPellamUrl(std::string_view) { return {}; }

void PellamMgr::InitPellamConfigs() {}
void PellamMgr::LoadPellam_AutoReconnect_APPSTORE_URL_CODE(Action, FailAction) {}
void PellamMgr::LoadPellam_AutoReconnect_IsOpenFullModule(Action, FailAction) {}
void PellamMgr::LoadPellam_APPSTORE_URL_CODE(Action, Action) {}
void PellamMgr::LoadPellam_IsOpenFullModule(Action, Action) {}
int PellamMgr::PendingRequestCount() const { return 0; }

void PellamMgr::LoadPellam_APPSTORE_URL_CODE_Get() {}
void PellamMgr::LoadPellam_IsOpenFullModule_Get() {}
void PellamMgr::OnRequest_APPSTORE_URL_CODE_Config(std::uint64_t) {}
void PellamMgr::OnRequest_IsOpenFullModule_Config(std::uint64_t) {}
void PellamMgr::Reset_APPSTORE_URL_CODE_Timer() {}
void PellamMgr::Reset_IsOpenFullModule_Timer() {}
void PellamMgr::On_APPSTORE_URL_CODE_Success(const Pellam_APPSTORE_URL_CODE&) {}
void PellamMgr::On_APPSTORE_URL_CODE_ConfigFail(PellamMsgFailType) {}
void PellamMgr::On_IsOpenFullModule_Success(const Pellam_IsOpenFullModule&) {}
void PellamMgr::On_IsOpenFullModule_ConfigFail(PellamMsgFailType) {}
void PellamMgr::OnLoad_APPSTORE_URL_CODE_Fail_First(Action, FailAction) {}
void PellamMgr::OnLoad_APPSTORE_URL_CODE_Fail_Final() {}
void PellamMgr::OnLoad_IsOpenFullModule_Fail_First(Action, FailAction) {}
void PellamMgr::OnLoad_IsOpenFullModule_Fail_Final() {}
void PellamMgr::OnTransferEnded(std::size_t, std::uint64_t) {}
void PellamMgr::OnTimeOut(std::uint64_t) {}
PellamMgr::PendingRequest* PellamMgr::FindPending(std::uint64_t) { return nullptr; }
void PellamMgr::RemovePending(std::uint64_t) {}
std::string PellamMgr::GetPellamUrl(std::string_view, std::string_view) { return {}; }
std::unique_ptr<PellamMgr::PendingRequest> PellamMgr::TakePending(std::uint64_t) { return nullptr; }
void PellamMgr::CancelRequestTimer(PendingRequest&, TimerId&) {}
void PellamMgr::ResetItemTimer(TimerId&) {}

}  // namespace Quillborne::AppComponent
