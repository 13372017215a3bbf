/*
 * Keeps the app's one guide object in a function-local slot and supplies the operations that
 * tutorial rows call by name. The constructor registers those names; Instance fills the slot on
 * demand, Current only looks and SetInstance swaps. The mask operations act on whichever 3D mask
 * window is open at that moment, while TempFinish and LetTiXian push the guide on through
 * NextGuide.
 */
#include "app/guide/GuideSystem.h"

#include "app/window/ShellServices.h"
#include "platform/engine/Camera.h"
#include "ui/guide/Guide3DMaskWindow.h"
#include "ui/input/InputManager.h"
#include "ui/messages/FloatMessage.h"
#include "ui/windows/UIManager.h"

namespace Quillborne::App {

using Framework::Guide3DMaskWindow;
using Framework::GuideHand3dMaskType;
using Framework::UI::UIManager;

namespace {

std::unique_ptr<GuideSystem>& Slot()
{
    // A guide still held at exit gives its input subscriptions back when the slot goes: the
    // input dispatchers are made first, so they are destroyed after the slot.
    [[maybe_unused]] static const bool s_inputFirst = (Framework::UI::InputManager::RemoveDispatcher({}), true);
    static std::unique_ptr<GuideSystem> s_instance;
    return s_instance;
}

// The open 3D mask window, or null (a window of another class under the name counts as none).
Guide3DMaskWindow* OpenMaskWindow()
{
    // Looked up afresh on each call, so no pointer is kept past the window's closing. A null from
    // GetUI stays null through the cast.
    return dynamic_cast<Guide3DMaskWindow*>(UIManager::GetUI(GuideSystem::c_guide3DMaskWindowName));
}

}  // namespace

GuideSystem::GuideSystem()
{
    // The names the rows give, exactly as written there.
    RegisterGuideMethod("Set3DMask", &GuideSystem::Set3DMask);
    RegisterGuideMethod("Clear3DMask", &GuideSystem::Clear3DMask);
    RegisterGuideMethod("FinishGuide", &GuideSystem::FinishGuide);
    RegisterGuideMethod("TempFinish", &GuideSystem::TempFinish);
    RegisterGuideMethod("LetTiXian", &GuideSystem::LetTiXian);
    RegisterGuideMethod("FinishClickBlock", &GuideSystem::FinishClickBlock);
    RegisterGuideMethod("DisplayTarget", &GuideSystem::DisplayTarget);
}

GuideSystem::~GuideSystem() = default;

GuideSystem& GuideSystem::Instance()
{
    std::unique_ptr<GuideSystem>& slot = Slot();
    if (!slot) {
        // The slot is filled before Init runs, so an Instance call made during Init finds this
        // object instead of creating a second one.
        slot = std::make_unique<GuideSystem>();
        slot->Init();
    }
    return *slot;
}

std::unique_ptr<GuideSystem> GuideSystem::SetInstance(std::unique_ptr<GuideSystem> guide)
{
    // Moved out first: assigning straight into the slot would destroy the old guide on the spot.
    std::unique_ptr<GuideSystem> previous = std::move(Slot());
    Slot() = std::move(guide);
    return previous;
}

GuideSystem* GuideSystem::Current() { return Slot().get(); }

void GuideSystem::OnInit() { GuideSystemBase::OnInit(); }

void GuideSystem::OnCloseGuide() { GuideSystemBase::OnCloseGuide(); }

void GuideSystem::Set3DMask()
{
    if (Guide3DMaskWindow* mask = OpenMaskWindow()) mask->SetCircleTarget(GuideHand3dMaskType::Point2TopLeft, false, 0.5f);
}

void GuideSystem::Clear3DMask()
{
    if (Guide3DMaskWindow* mask = OpenMaskWindow()) mask->ClearCircleTarget();
}

void GuideSystem::FinishGuide() { (void)Framework::UI::FloatMessage::Show(c_finishText, c_finishSeconds); }

void GuideSystem::TempFinish() { NextGuide(); }

void GuideSystem::LetTiXian()
{
    const ShellServices* services = ShellServices::Current();
    // The null test must come first, as the other two use the pointer. With the switch at 1 and
    // the user logged in nothing happens here, and the guide stays on this step.
    if (services == nullptr || services->IsOpenFullModule() != 1 || !services->IsLogin()) NextGuide();
}

void GuideSystem::OnGuideChessPos(const std::any&, Framework::AppEventArgs&) {}

void GuideSystem::OnClickBlockInGuide(const std::any&, Framework::AppEventArgs&) {}

Engine::Vector3 GuideSystem::ScenePosition2UIPosition(const Engine::Camera& sceneCamera, const Engine::Camera& uiCamera,
                                                      const Engine::Vector3& posInScene)
{
    // The viewport is the common ground of the two cameras: a point in the middle of the scene
    // view comes out in the middle of the UI view.
    return uiCamera.ViewportToWorldPoint(sceneCamera.WorldToViewportPoint(posInScene));
}

}  // namespace Quillborne::App
