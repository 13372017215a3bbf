#include "app/window/WebBroserWindow.h"

#include "app/boot/AppBoot.h"
#include "app/component/ShareComponent.h"
#include "app/window/ShellServices.h"
#include "app/window/ShellWindowCalls.h"
#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"

#include <string>

namespace Quillborne::App {

using AppComponent::AppBoot;
using Framework::Log;
using Framework::LogLevel;

void WebBroserWindow::OnInit()
{
    UIViewWindowBase::OnInit();
    GetObservedComponents();
}

void WebBroserWindow::OnOpen()
{
    UIViewWindowBase::OnOpen();
    ResetValues();
    RegisterEvents();
}

void WebBroserWindow::OnClose() { m_clicks.RemoveAll(); }

void WebBroserWindow::GetObservedComponents()
{
    m_Btn_close = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_close"));
    m_Btn_Close = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_Close"));
    m_Go_ewm = Engine::ObjectHandle<Engine::SceneObject>(GetSceneObject("Go_ewm"));
    m_Go_ShareBG2 = Engine::ObjectHandle<Engine::SceneObject>(GetSceneObject(ShareBackgroundName));
    m_Txt_cash = Engine::ObjectHandle<Engine::Text>(GetText("Txt_cash"));
    m_Txt_invitecode = Engine::ObjectHandle<Engine::Text>(GetText("Txt_invitecode"));
    m_Txt_title = Engine::ObjectHandle<Engine::Text>(GetText("Txt_title"));
}

void WebBroserWindow::ResetValues()
{
    if (Engine::Text* title = m_Txt_title.Get()) title->SetText(FirstOpenParamText(m_OpenUIParams));
}

void WebBroserWindow::RegisterEvents()
{
    m_clicks.Add(m_Btn_close, [this] { OnCloseBtnClick(); });
}

void WebBroserWindow::OnCloseBtnClick() { HidePageAndClose(*this, "WebBroserWindow.OnCloseBtnClick"); }

bool WebBroserWindow::OnEscapeActive()
{
    OnCloseBtnClick();
    return true;
}

void WebBroserWindow::OnClickShare() { ShareGame(); }

void WebBroserWindow::ShareGame()
{
    if (!IsWindowOpen(*this)) {
        // Its page was hidden with it: a share now would bring the page back over no window.
        Log::Write(LogLevel::Warning, "WebBroserWindow: not open; the share is dropped");
        return;
    }
    if (m_sharing) {
        // The page is already hidden for the share under way; a second one would show it
        // again when the first completes.
        Log::Write(LogLevel::Warning, "WebBroserWindow: a share is under way; this one is dropped");
        return;
    }
    if (ShellServices* services = ShellServicesFor("WebBroserWindow.ShareGame")) services->TempHide();
    if (Engine::SceneObject* background = m_Go_ShareBG2.Get()) background->SetActive(true);
    m_sharing = true;
    AppComponent::ShareComponent* share = AppBoot::Share;
    if (share == nullptr || !share->HasModule()) {
        // Without the module the share would never answer and the page would stay hidden.
        Log::Error("WebBroserWindow: no share module; the screenshot is not shared");
        OnShareCompleted();
        return;
    }
    // The window may be gone before the sheet answers: then its page stays hidden.
    const Engine::ObjectHandle<WebBroserWindow> self(this);
    share->ShareCurrentScreenshot({}, [self](Engine::ShareResult, const std::string&) {
        if (WebBroserWindow* window = self.Get()) window->OnShareCompleted();
    });
}

void WebBroserWindow::OnShareCompleted()
{
    m_sharing = false;
    if (Engine::SceneObject* background = m_Go_ShareBG2.Get()) background->SetActive(false);
    // Whatever the share's result the page comes back, as long as its window is still open: a
    // window closed meanwhile hid its page for good.
    if (!IsWindowOpen(*this)) return;
    if (ShellServices* services = ShellServicesFor("WebBroserWindow.ShareGame")) services->TempShow();
}

void WebBroserWindow::OnChangeName()
{
    if (ShellServices* services = ShellServicesFor("WebBroserWindow.OnChangeName")) services->SendGameRankUserRequest();
}

bool WebBroserWindow::ReceiveMessage(std::string_view name, const std::any& /*argument*/)
{
    if (name == "OnClickShare") {
        OnClickShare();
        return true;
    }
    if (name == "OnChangeName") {
        OnChangeName();
        return true;
    }
    return false;
}

}  // namespace Quillborne::App
