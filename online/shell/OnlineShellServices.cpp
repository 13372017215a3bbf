/*
 * Forwards the shell's calls to the online singletons, looked up afresh on each call. Page calls
 * and the rank request go through Reach, which logs a missing singleton; the user-state getters
 * read NetData directly, and GetOpenUid only looks at a client that already exists. The one shared
 * instance is installed by InstallShared and takes itself out again in its destructor.
 */
#include "online/shell/OnlineShellServices.h"

#include "kernel/log/Log.h"
#include "online/net/HTTPNetMgr.h"
#include "online/state/NetData.h"
#include "online/web/H5Mgr.h"

#include <string_view>

namespace Quillborne::Online {

using AppComponent::HTTPNetMgr;
using App::H5Mgr;
using App::NetData;
using Framework::Log;
using Framework::LogLevel;

namespace {

// The singleton now, or null with the call named in the log (no world yet, or quitting).
template <typename T>
T* Reach(const char* singleton, std::string_view call)
{
    // Nothing is cached, so a call that finds null here does not stop a later one from succeeding.
    T* instance = T::Instance();
    if (instance == nullptr)
        Log::Write(LogLevel::Warning, std::string("OnlineShellServices: ") + singleton + " is not there; " +
                                          std::string(call) + " does nothing");
    return instance;
}

H5Mgr* Pages(std::string_view call) { return Reach<H5Mgr>("H5Mgr", call); }
HTTPNetMgr* Client(std::string_view call) { return Reach<HTTPNetMgr>("HTTPNetMgr", call); }

}  // namespace

bool OnlineShellServices::OpenUrlInternal(const std::string& fullUrlAddress, float viewX, float viewY,
                                          float viewWidth, float viewHeight)
{
    H5Mgr* pages = Pages("OpenUrlInternal");
    // False means either that the manager is missing or that it returned false itself; only the
    // first is logged here.
    return pages != nullptr && pages->OpenUrlInternal(fullUrlAddress, viewX, viewY, viewWidth, viewHeight);
}

void OnlineShellServices::CloseUrlInternal()
{
    if (H5Mgr* pages = Pages("CloseUrlInternal")) pages->CloseUrlInternal();
}

void OnlineShellServices::TempHide()
{
    if (H5Mgr* pages = Pages("TempHide")) pages->TempHide();
}

void OnlineShellServices::TempShow()
{
    if (H5Mgr* pages = Pages("TempShow")) pages->TempShow();
}

void OnlineShellServices::OpenYinsi()
{
    if (H5Mgr* pages = Pages("OpenYinsi")) pages->OpenYinsi();
}

void OnlineShellServices::OpenYonghu()
{
    if (H5Mgr* pages = Pages("OpenYonghu")) pages->OpenYonghu();
}

void OnlineShellServices::SendGameRankUserRequest()
{
    if (HTTPNetMgr* client = Client("SendGameRankUserRequest")) client->SendGameRankUserRequest(nullptr, nullptr);
}

std::string OnlineShellServices::GetOpenUid() const
{
    // Read only: asking for the id must not make the client.
    const HTTPNetMgr* client = HTTPNetMgr::Existing();
    // Empty when there is no client, without the warning that Reach would log.
    return client == nullptr ? std::string() : client->GetOpenUid();
}

// An unset nickname and an empty one look the same to the shell.
std::string OnlineShellServices::GetNickName() const { return NetData::Instance().NickName().value_or(std::string()); }

int OnlineShellServices::IsOpenFullModule() const { return NetData::Instance().IsOpenFullModule(); }

bool OnlineShellServices::IsLogin() const { return NetData::Instance().IsLogin(); }

// Uninstalls only itself: if other services have been installed since, they stay in place.
OnlineShellServices::~OnlineShellServices()
{
    // Gone at exit before components that may still ask: they find no services, not a dead one.
    if (App::ShellServices::Current() == this) App::ShellServices::Install(nullptr);
}

OnlineShellServices& OnlineShellServices::Shared()
{
    // Built on the first call and destroyed at process exit, so the address handed to Install
    // stays valid until then.
    static OnlineShellServices s_shared;
    return s_shared;
}

void OnlineShellServices::InstallShared() { App::ShellServices::Install(&Shared()); }

}  // namespace Quillborne::Online
