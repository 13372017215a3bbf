/*
 * Loads the main scene while the procedure chain moves on, reporting into one of two start
 * windows. OnEnter picks the window by NeedCheckVersion, the same answer the version check
 * branches on, then starts a coroutine on the boot object. The coroutine polls a shared request
 * once a frame. A failed load clears that request, and a retry from the error box fills it again,
 * which is what wakes the coroutine. Leaving the state does not stop the load; OnDestroy does.
 */
#include "app/procedure/ProcedureHotFix.h"

#include "app/boot/AppBoot.h"
#include "app/constant/Constant.h"
#include "app/play/AppPlayMgr.h"
#include "app/procedure/ProcedureLoadTableConfig.h"
#include "app/window/CheckVersionWindow.h"
#include "app/window/CompanyLogoWindow.h"
#include "assets/manager/Assets.h"
#include "kernel/log/Log.h"
#include "ui/windows/UIManager.h"

namespace Quillborne::App {

using AppComponent::AppBoot;
using Framework::Log;
using Framework::UI::UIManager;

CheckVersionWindow* ProcedureHotFix::CvWindow() const { return m_cvWindow.Get(); }

CompanyLogoWindow* ProcedureHotFix::CpWindow() const { return m_cpWindow.Get(); }

void ProcedureHotFix::OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    ProcedureBase::OnEnter(procedureOwner);
    AppBoot& boot = *AppBoot::Instance();
    // Both handles are emptied so that at most one is set afterwards, also on a second entry;
    // progress and messages then reach a single window.
    m_cvWindow = {};
    m_cpWindow = {};
    if (boot.NeedCheckVersion())
        m_cvWindow = Engine::ObjectHandle<CheckVersionWindow>(UIManager::GetUI<CheckVersionWindow>());
    else
        m_cpWindow = Engine::ObjectHandle<CompanyLogoWindow>(UIManager::GetUI<CompanyLogoWindow>());
    // The hot-update code takes the start-up over from here.
    if (boot.InterpreterMode()) return;
    StartGoNextScene();
}

void ProcedureHotFix::OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner)
{
    // The routine runs on the boot object but works on this procedure, which goes now.
    if (m_routineRunning) {
        if (AppBoot* boot = AppBoot::Existing()) boot->StopRoutine(m_routine);
        m_routineRunning = false;
    }
    m_routine = {};
    // A new token expires the weak pointer held by an error box that is still open, so its retry
    // does nothing.
    m_life = std::make_shared<int>(0);
    ProcedureBase::OnDestroy(procedureOwner);
}

void ProcedureHotFix::StartGoNextScene()
{
    if (m_routineRunning) return;
    // Raised before the call, so a step run inside StartRoutine would already find it set; an
    // empty handle takes it back.
    m_routineRunning = true;
    m_routine = AppBoot::Instance()->StartRoutine(EnterMainScene());
    if (!m_routine) m_routineRunning = false;
}

Engine::Routine ProcedureHotFix::EnterMainScene()
{
    co_await Engine::NextFrame{};
    OnProgress(0);
    OnMessage(LoadSceneMessage);
    // The state changes before the load is requested. The window handles are not cleared on
    // leaving, so later progress still shows.
    GoToNextProcedure();
    RequestMainScene();
    for (;;) {
        while (PollSceneRequest()) co_await Engine::NextFrame{};
        // The poll returns false both for a loaded scene and for a failed one; this flag tells
        // them apart.
        if (m_sceneLoaded) break;
        // Failed: the box's retry makes a new request.
        co_await Engine::WaitUntil{[this] { return m_request != nullptr; }};
    }
    m_routineRunning = false;
}

void ProcedureHotFix::RequestMainScene()
{
    ++m_loadsStarted;
    m_request = Framework::Assets::Assets::LoadSceneAsync(Constant::AssetPath::GetScene(MainSceneName), false);
}

bool ProcedureHotFix::PollSceneRequest()
{
    // Once in, the scene's signal has been given: a later poll changes nothing.
    if (!m_request || m_sceneLoaded) return false;
    if (!m_request->isDone()) {
        OnProgress(m_request->progress());
        return true;
    }
    if (!m_request->error.empty()) {
        // The text belongs to the request, so it is copied before the reset. The reset comes
        // before the box because a retry is accepted only while no request is held.
        const std::string error = m_request->error;
        m_request.reset();
        OnSceneFailed(error);
        return false;
    }
    m_sceneLoaded = true;
    OnProgress(1);
    AppPlayMgr::Instance().LoadMainSceneDone();
    return false;
}

void ProcedureHotFix::OnSceneFailed(const std::string& error)
{
    Log::Error("ProcedureHotFix: the main scene did not load: " + error);
    std::weak_ptr<int> life = m_life;
    AppBoot::Instance()->ShowFailureBox(error, [this, life] {
        // A second retry while a new load runs finds m_request set and starts nothing.
        if (!life.expired() && m_routineRunning && !m_request) RequestMainScene();
    });
}

void ProcedureHotFix::OnProgress(float progress)
{
    if (CompanyLogoWindow* logo = CpWindow()) logo->SetProgressValue(progress);
    if (CheckVersionWindow* version = CvWindow()) version->SetLoadSceneProgressValue(progress);
}

void ProcedureHotFix::OnMessage(const std::string& msg)
{
    if (CompanyLogoWindow* logo = CpWindow()) logo->SetMessageString(msg);
    if (CheckVersionWindow* version = CvWindow()) version->SetMessageString(msg);
}

void ProcedureHotFix::GoToNextProcedure()
{
    // A frame has passed since entry, so other code may have moved the machine.
    if (m_ProcedureOwner != nullptr && m_ProcedureOwner->CurrentState() == this)
        ChangeState<ProcedureLoadTableConfig>(m_ProcedureOwner);
}

}  // namespace Quillborne::App
