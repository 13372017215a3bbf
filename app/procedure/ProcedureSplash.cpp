/*
 * Keeps the logo up until two end signals have come in. The window's animation callback and a
 * timer started once the window is open each add one to a shared count, and the second hit moves
 * the machine on, in whichever order they arrive.
 */
#include "app/procedure/ProcedureSplash.h"

#include "app/boot/AppBoot.h"
#include "app/component/TimerComponent.h"
#include "app/play/AppPlayMgr.h"
#include "app/procedure/ProcedureSplashPostProcess.h"
#include "app/window/CompanyLogoWindow.h"
#include "kernel/log/Log.h"
#include "ui/windows/UIManager.h"

#include <functional>

namespace Quillborne::App {

using AppComponent::AppBoot;
using Framework::UI::UIManager;

void ProcedureSplash::OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    AppPlayMgr::Instance().OnProcedureInitDone();
    m_tryGotoNextProcedureTimes = 0;
    // The window keeps the action past this procedure's life: it checks the procedure is there.
    std::weak_ptr<int> life = m_life;
    CompanyLogoWindow::AnimFinishCallback action = [this, life] {
        if (!life.expired()) OnCompanyLogoSelfAnimFinish();
    };
    (void)UIManager::OpenUIWindow<CompanyLogoWindow>(
        Framework::UI::UICallBack(this, &ProcedureSplash::OnCompanyLogoWindowOpened), Framework::UI::UIParams{std::move(action)});
}

void ProcedureSplash::OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    // The timer's callback holds a bare pointer to this procedure, without the token the animation
    // callback checks, so a pending timer must be cancelled here. An id of 0 means none is
    // pending.
    if (m_logoTimer != 0 && AppBoot::Timer != nullptr) (void)AppBoot::Timer->Cancel(m_logoTimer);
    m_logoTimer = 0;
    m_life = std::make_shared<int>(0);
    ProcedureBase::OnDestroy(procedureOwner);
}

void ProcedureSplash::OnCompanyLogoWindowOpened(Framework::UI::UIWindowBase* window, const Framework::UI::UIParams& objs)
{
    (void)window, (void)objs;
    // Started on opening, so the time spent creating the window does not shorten the show time.
    m_logoTimer = AppBoot::Timer->Post2Real([this](int repeatTime) { LogoTimeFinish(repeatTime); }, m_logoShowTime);
}

void ProcedureSplash::OnCompanyLogoSelfAnimFinish()
{
    ++m_tryGotoNextProcedureTimes;
    TryGotoNextProcedure();
}

void ProcedureSplash::LogoTimeFinish(int repeatTime)
{
    (void)repeatTime;
    // The timer has fired, so OnDestroy must not cancel its old id.
    m_logoTimer = 0;
    ++m_tryGotoNextProcedureTimes;
    TryGotoNextProcedure();
}

void ProcedureSplash::TryGotoNextProcedure()
{
    // If the animation ends first, the count is 1 and this returns; the timer then makes it 2 and
    // the change goes ahead.
    if (m_tryGotoNextProcedureTimes <= 1) return;
    // A late hit (the window's template may finish its animation again) must not pull the
    // machine back from wherever it has gone.
    if (m_ProcedureOwner == nullptr || m_ProcedureOwner->CurrentState() != this) {
        Framework::Log::Write(Framework::LogLevel::Warning, "ProcedureSplash: a logo hit after the logo procedure is ignored.");
        return;
    }
    ChangeState<ProcedureSplashPostProcess>(m_ProcedureOwner);
}

}  // namespace Quillborne::App
