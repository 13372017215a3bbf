// What the shell windows and the app's guide ask of the online services, which sit above the
// shell: the in-app web view (pages under the title windows, the download page) and the
// game-server client's user state. The online layer installs its implementation when it is
// linked; without one (a build or a test of the shell alone) every window still opens, and a
// handler that needs the services logs once per call and does nothing.
#pragma once

#include <string>

namespace Quillborne::App {

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // ---- Web pages ----
    // Opens the address in the in-app view at that frame; false when refused (logged).
    virtual bool OpenUrlInternal(const std::string& fullUrlAddress, float viewX, float viewY, float viewWidth,
                                 float viewHeight) = 0;
    // Fades the current page out; it stays for the next open.
    virtual void CloseUrlInternal() = 0;
    virtual void TempHide() = 0;
    virtual void TempShow() = 0;
    // The privacy policy and the user agreement under their title window.
    virtual void OpenYinsi() = 0;
    virtual void OpenYonghu() = 0;

    // ---- Game-server client and the online user state ----
    // The user rank again, with no actions.
    virtual void SendGameRankUserRequest() = 0;
    // The open user id the client holds ("" before the login).
    virtual std::string GetOpenUid() const = 0;
    // The user's nick name ("" when unknown).
    virtual std::string GetNickName() const = 0;
    // The remote full-module switch.
    virtual int IsOpenFullModule() const = 0;
    virtual bool IsLogin() const = 0;

    // The installed services, or null.
    static ShellServices* Current();
    // Installs `services` (not owned; null removes). The installer keeps it alive while installed.
    static void Install(ShellServices* services);
};

}  // namespace Quillborne::App
