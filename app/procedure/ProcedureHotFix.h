// After the version check: finds the live start window and, unless the hot-update code takes
// the start-up over (interpreter mode), loads the main scene in a frame-stepped routine that
// runs on the boot object, so it outlives this procedure. The routine moves the chain on to
// the table reading one frame after entry, reports the load into the live window and gives the
// start gate its scene signal when the scene is in. A load that ends in error never gives the
// signal: a box shows the error with a retry and a quit.
#pragma once

#include "app/procedure/ProcedureBase.h"
#include "app/window/CheckVersionWindow.h"
#include "app/window/CompanyLogoWindow.h"
#include "assets/requests/SceneAssetRequest.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/Routine.h"

#include <memory>
#include <string>

namespace Quillborne::App {

class ProcedureHotFix final : public ProcedureBase {
public:
    static constexpr const char* LoadSceneMessage = "加载游戏场景";
    static constexpr const char* MainSceneName = "Main";

    ProcedureHotFix() = default;

    // The live start window found at entry; null when none (or it is gone).
    CheckVersionWindow* CvWindow() const;
    CompanyLogoWindow* CpWindow() const;
    // The running main-scene load, or null before it starts and after it ended in error.
    const std::shared_ptr<Framework::Assets::SceneAssetAsyncRequest>& SceneRequest() const { return m_request; }
    // Whether the main-scene routine runs now, and how many loads it has started.
    bool IsLoadingMainScene() const { return m_routineRunning; }
    bool IsMainSceneLoaded() const { return m_sceneLoaded; }
    int SceneLoadsStarted() const { return m_loadsStarted; }

    // One step of the routine's poll: the request's progress into the live window, or, once it
    // is done, 1 and the gate's signal (or the error box). True while the request still runs.
    bool PollSceneRequest();

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* procedureOwner) override;
    void OnDestroy(Framework::Procedure::ProcedureOwner* procedureOwner) override;

private:
    void StartGoNextScene();
    Engine::Routine EnterMainScene();
    void OnProgress(float progress);
    void OnMessage(const std::string& msg);
    void GoToNextProcedure();
    // Starts a load of the main scene.
    void RequestMainScene();
    // The scene's error box: "重试" starts the load again, "退出" quits.
    void OnSceneFailed(const std::string& error);

    Engine::ObjectHandle<CheckVersionWindow> m_cvWindow;
    Engine::ObjectHandle<CompanyLogoWindow> m_cpWindow;
    std::shared_ptr<Framework::Assets::SceneAssetAsyncRequest> m_request;
    Engine::RoutineHandle m_routine;
    bool m_routineRunning = false;
    bool m_sceneLoaded = false;
    int m_loadsStarted = 0;
    // Watched by the error box's retry, which may outlive this procedure.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace Quillborne::App
