/*
 * Shows the consent window and carries its continuation from the open parameters to the agree
 * click. Widgets are looked up once in OnInit, while the continuation and click handlers are set
 * on each open and dropped on each close. An agree click stores the consent first, then counts its
 * events, runs the app-play manager's steps and calls the continuation last.
 */
#include "app/window/UserPrivacyAgreeWindow.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataAnalyzeComponent.h"
#include "app/data/AppData.h"
#include "app/play/AppPlayMgr.h"
#include "app/window/ShellServices.h"
#include "app/window/ShellWindowCalls.h"
#include "kernel/log/Log.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"

#include <any>
#include <utility>

namespace Quillborne::App {

using AppComponent::AppBoot;
using Framework::Log;
using Framework::LogLevel;

namespace {

// Analytics is optional here: without the component the event is logged and dropped, so the click
// handler carries on with its remaining steps.
void CountEvent(const char* eventId)
{
    if (AppBoot::DataAnalyze == nullptr) {
        Log::Write(LogLevel::Warning, std::string("UserPrivacyAgreeWindow: no analytics component; ") + eventId +
                                          " is not counted");
        return;
    }
    AppBoot::DataAnalyze->CustomEventCount(eventId);
}

}  // namespace

void UserPrivacyAgreeWindow::OnInit()
{
    UIViewWindowBase::OnInit();
    GetObservedComponents();
}

void UserPrivacyAgreeWindow::OnOpen()
{
    UIViewWindowBase::OnOpen();
    ResetValues();
    RegisterEvents();
}

void UserPrivacyAgreeWindow::OnClose()
{
    m_clicks.RemoveAll();
    // Releases whatever the continuation captured, when no agree click has taken it. A click
    // already running holds its own copy in a local and is not affected.
    OnAgreeBtnClickAction = nullptr;
}

void UserPrivacyAgreeWindow::GetObservedComponents()
{
    m_Btn_agree = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_agree"));
    m_Btn_privacyXieyi = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_privacyXieyi"));
    m_Btn_userXieyi = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_userXieyi"));
    m_Txt_bottomContent = Engine::ObjectHandle<Engine::Text>(GetText("Txt_bottomContent"));
    m_Txt_phoneInfo = Engine::ObjectHandle<Engine::Text>(GetText("Txt_phoneInfo"));
    m_Txt_saveInfo = Engine::ObjectHandle<Engine::Text>(GetText("Txt_saveInfo"));
    m_Txt_start = Engine::ObjectHandle<Engine::Text>(GetText("Txt_start"));
    m_Txt_title = Engine::ObjectHandle<Engine::Text>(GetText("Txt_title"));
    m_Txt_topContent = Engine::ObjectHandle<Engine::Text>(GetText("Txt_topContent"));
}

void UserPrivacyAgreeWindow::ResetValues()
{
    // Cleared before the parameters are read, so the early return and the warning path both leave
    // no continuation from an earlier open.
    OnAgreeBtnClickAction = nullptr;
    if (m_OpenUIParams.empty()) return;  // consent without a continuation
    // any_cast matches the exact stored type: a bare lambda put into the std::any yields null here
    // and ends in the warning. The caller has to wrap it in an AgreeAction first.
    if (const auto* action = std::any_cast<AgreeAction>(&m_OpenUIParams.front())) {
        OnAgreeBtnClickAction = *action;
        return;
    }
    Log::Write(LogLevel::Warning,
               "UserPrivacyAgreeWindow: the open parameter is not an agree action; agreeing runs no continuation");
}

void UserPrivacyAgreeWindow::RegisterEvents()
{
    m_clicks.Add(m_Btn_agree, [this] { On_Btn_agree_Clicked(); });
    m_clicks.Add(m_Btn_privacyXieyi, [this] { On_Btn_privacyXieyi_Clicked(); });
    m_clicks.Add(m_Btn_userXieyi, [this] { On_Btn_userXieyi_Clicked(); });
}

void UserPrivacyAgreeWindow::On_Btn_agree_Clicked()
{
    // Without the records the consent is not stored, but the events, the consent steps and the
    // continuation still run for this click.
    if (AppData::CoreData) {
        AppData::CoreData->SetIsPrivacyAgree(true);
        AppData::CoreData->SaveData();
    } else {
        Log::Error("UserPrivacyAgreeWindow: the app records are not loaded; the consent cannot be stored");
    }
    // Both events are sent on each agree click, so a second click in the same open counts them
    // again.
    CountEvent(ClickAgreeEvent);
    CountEvent(PrivacyButtonEvent);
    // Taken first: a second agree of this open never runs it again, and the window may be
    // closed and destroyed by the steps below before it runs.
    AgreeAction action = std::exchange(OnAgreeBtnClickAction, nullptr);
    // The consent steps run once however often the user agrees.
    AppPlayMgr::Instance().OnPrivacyAgreed();
    // Empty when the open brought no action or an earlier click took it; calling an empty
    // std::function would throw. The local is used because the member may no longer exist at this
    // point.
    if (action) action();
}

void UserPrivacyAgreeWindow::On_Btn_privacyXieyi_Clicked()
{
    CountEvent(PrivacyAgreementEvent);
    if (ShellServices* services = ShellServicesFor("UserPrivacyAgreeWindow.On_Btn_privacyXieyi_Clicked"))
        services->OpenYinsi();
}

void UserPrivacyAgreeWindow::On_Btn_userXieyi_Clicked()
{
    CountEvent(UserAgreementEvent);
    if (ShellServices* services = ShellServicesFor("UserPrivacyAgreeWindow.On_Btn_userXieyi_Clicked"))
        services->OpenYonghu();
}

}  // namespace Quillborne::App
