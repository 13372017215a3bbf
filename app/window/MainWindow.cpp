/*
 * Turns a click on the download button into a page in the web view. The button is bound at
 * initialisation; m_clicks attaches its handler at each opening and drops it at closing. A click
 * goes on only if DownloadPageUrl yields an address and the shell services are there.
 */
#include "app/window/MainWindow.h"

#include "app/window/ShellServices.h"
#include "app/window/ShellWindowCalls.h"
#include "kernel/log/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Widgets.h"
#include "services/config/BuildSettings.h"
#include "services/device/LinkCheck.h"

namespace Quillborne::App {

using Framework::Log;

void MainWindow::OnInit()
{
    UIViewWindowBase::OnInit();
    GetObservedComponents();
}

void MainWindow::OnOpen()
{
    UIViewWindowBase::OnOpen();
    RegisterEvents();
}

void MainWindow::OnClose() { m_clicks.RemoveAll(); }

void MainWindow::GetObservedComponents()
{
    m_Btn_Download = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_Download"));
}

void MainWindow::RegisterEvents()
{
    m_clicks.Add(m_Btn_Download, [this] { On_Btn_Download_Clicked(); });
}

// The settings are read on each call, so nothing is cached. Both tests must pass: an https page on
// another host gives nullopt, and so does a plain http page on the right host.
std::optional<std::string> MainWindow::DownloadPageUrl()
{
    const Framework::BuildSettings& settings = Framework::BuildSettings::Instance();
    std::string address = settings.Get(DownloadPageSetting);
    // The address stays out of the log: the build's settings are never written there.
    if (!Framework::LinkCheck::IsHttpsUrl(address) ||
        !Framework::LinkCheck::IsUrlOnHost(address, settings.Get(WebPageHostSetting))) {
        Log::Error("MainWindow: the download page of the build is not an https page of the web page host; "
                   "nothing is opened");
        return std::nullopt;
    }
    return address;
}

void MainWindow::On_Btn_Download_Clicked()
{
    const std::optional<std::string> address = DownloadPageUrl();
    if (!address) return;
    ShellServices* services = ShellServicesFor("MainWindow.On_Btn_Download_Clicked");
    if (services == nullptr) return;
    (void)services->OpenUrlInternal(*address, 0, 0, static_cast<float>(Engine::Screen::width()),
                                    static_cast<float>(Engine::Screen::height()));
}

void MainWindow::CloseSelfWinodw()
{
    // A window that is not open is left alone, so a repeated call does not close twice.
    if (IsWindowOpen(*this)) CloseSelfWindow(*this);
}

bool MainWindow::OnEscapeActive()
{
    CloseSelfWinodw();
    // Returned whether or not there was an open window to close.
    return true;
}

}  // namespace Quillborne::App
