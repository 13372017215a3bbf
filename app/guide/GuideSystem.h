// The app's tutorial guide: the framework's table-driven guide with the app's own step
// operations (the spotlight on a scene position, the closing toast, the skip of the withdrawal
// step when withdrawal is not available). The hot-update code reads it through Instance() and
// starts guides on it; the guide rows reach the step operations by their exact names.
// Main thread only.
#pragma once

#include "platform/engine/Math.h"
#include "ui/guide/GuideSystemBase.h"

#include <any>
#include <memory>

namespace Engine {
class Camera;
}

namespace Quillborne::Framework {
class AppEventArgs;
}

namespace Quillborne::App {

class GuideSystem : public Framework::UI::GuideSystemBase {
public:
    // The toast of the last step.
    static constexpr const char* c_finishText = "开始你的闯关吧！";
    static constexpr float c_finishSeconds = 2;

    GuideSystem();
    ~GuideSystem() override;

    // The one guide object: the first read creates it and runs its once-only Init(); later
    // reads give the same object.
    static GuideSystem& Instance();
    // Replaces the stored object without initialising the new one (null empties the slot: the
    // next Instance() creates a fresh guide). The previous object is handed back rather than
    // destroyed, so a caller running inside one of its operations can keep it alive until it
    // has returned; dropping the returned pointer ends it.
    [[nodiscard]] static std::unique_ptr<GuideSystem> SetInstance(std::unique_ptr<GuideSystem> guide);
    // The stored object, or null; never creates one.
    static GuideSystem* Current();

    void OnInit() override;
    void OnCloseGuide() override;

    // ---- Step operations (the rows name them) ----
    // Aims an open 3D mask window at its target with the top-left hand, no game pause and the
    // hand half a second later; nothing when none is open.
    void Set3DMask();
    void Clear3DMask();
    // The toast of the guide's end.
    void FinishGuide();
    // Moves on to the next row at once (when its pre-condition holds).
    void TempFinish();
    // The withdrawal step's check: without the full module or before the login the step is
    // skipped (the guide moves on); otherwise the step runs. No online services installed
    // counts as not logged in.
    void LetTiXian();
    void FinishClickBlock() {}
    void DisplayTarget() {}

    // Event handlers nothing subscribes; kept for the hot-update code.
    void OnGuideChessPos(const std::any& sender, Framework::AppEventArgs& e);
    void OnClickBlockInGuide(const std::any& sender, Framework::AppEventArgs& e);

    // A scene position's viewport point in the scene camera, turned back into a world position
    // by the UI camera (depth unchanged).
    static Engine::Vector3 ScenePosition2UIPosition(const Engine::Camera& sceneCamera, const Engine::Camera& uiCamera,
                                                    const Engine::Vector3& posInScene);
};

}  // namespace Quillborne::App
