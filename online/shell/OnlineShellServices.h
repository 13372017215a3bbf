// The online layer's answer to what the shell windows ask of it: the web page manager for the
// pages, the game-server client and the online user state for the rest. Installed for the
// whole process when the layer is linked (see OnlineModules). Each call reaches the singleton
// at the moment of the call; when it cannot be had (no world yet, the application quitting)
// the call is logged and does nothing.
#pragma once

#include "app/window/ShellServices.h"

#include <string>

namespace Quillborne::Online {

class OnlineShellServices final : public App::ShellServices {
public:
    OnlineShellServices() = default;
    ~OnlineShellServices() override;

    bool OpenUrlInternal(const std::string& fullUrlAddress, float viewX, float viewY, float viewWidth,
                         float viewHeight) override;
    void CloseUrlInternal() override;
    void TempHide() override;
    void TempShow() override;
    void OpenYinsi() override;
    void OpenYonghu() override;

    void SendGameRankUserRequest() override;
    std::string GetOpenUid() const override;
    std::string GetNickName() const override;
    int IsOpenFullModule() const override;
    bool IsLogin() const override;

    // The process's instance, installed by the layer's registration.
    static OnlineShellServices& Shared();
    // Installs Shared() as the shell's services (again after a test removed it).
    static void InstallShared();
};

}  // namespace Quillborne::Online
