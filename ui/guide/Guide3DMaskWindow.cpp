/*
 * Runs the circle and the hand hint as a pair. OnInit resolves the handles that the other methods
 * use, and OnOpen clears the state left from an earlier use. Aiming at the button goes through the
 * overload that takes a target, then starts a tween whose end fires the show-hand event;
 * ClearCircleTarget undoes both. Call SetTargetPosition before aiming, because the circle measures
 * the button at that moment.
 */
#include "ui/guide/Guide3DMaskWindow.h"

#include "kernel/event/IEventManager.h"
#include "kernel/log/Log.h"
#include "kernel/reference/ReferencePool.h"
#include "platform/reflect/TypeName.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Widgets.h"
#include "ui/guide/CircleGuidanceController.h"
#include "ui/guide/HideGuideHandEventArgs.h"
#include "ui/guide/ShowGuideHandEventArgs.h"
#include "ui/widgets/Placement.h"

namespace Quillborne::Framework {

namespace {

// Takes over the pooled event: it goes to the event manager or, when there is none, straight back
// to the pool. Callers must not use `e` afterwards.
template <class E>
void FireQueued(E* e)
{
    Event::IEventManager* events = UI::UIBase::EventMgr();
    if (events == nullptr) {
        Log::Error("Guide3DMaskWindow: there is no event manager for " + std::string(Engine::Reflect::ShortName<E>()));
        ReferencePool::Release(e);
        return;
    }
    events->Fire(std::any(E::EventId), e);
}

}  // namespace

void Guide3DMaskWindow::OnInit()
{
    UIViewWindowBase::OnInit();
    GetObservedComponents();
    GetCustomComponents();
}

void Guide3DMaskWindow::OnOpen()
{
    UIViewWindowBase::OnOpen();
    ClearCircleTarget();
}

void Guide3DMaskWindow::GetObservedComponents()
{
    m_Btn_test = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_test"));
    m_Img_bg = Engine::ObjectHandle<Engine::Image>(GetImage("Img_bg"));
}

void Guide3DMaskWindow::GetCustomComponents()
{
    // The controller is expected on the same object as the overlay image. Without it the handle
    // stays empty, and the aiming and clearing methods skip the circle.
    Engine::SceneObject* overlay = GetSceneObject("Img_bg");
    _circleGuide = Engine::ObjectHandle<UI::CircleGuidanceController>(overlay->GetComponent<UI::CircleGuidanceController>());
    if (!_circleGuide) Log::Error("Guide3DMaskWindow: Img_bg has no CircleGuidanceController");
}

void Guide3DMaskWindow::SetTargetPosition(const Engine::Vector3& pos)
{
    if (Engine::Button* button = m_Btn_test.Get()) UI::Placement::SetWorldPosition(button->sceneObject().transform(), pos);
}

void Guide3DMaskWindow::SetCircleTarget(GuideHand3dMaskType hand2Point, bool isPauseGame, float timer)
{
    Engine::Button* button = m_Btn_test.Get();
    if (button == nullptr) return;
    SetCircleTarget(button->sceneObject().GetComponent<Engine::RectTransform>(), isPauseGame, timer);
    // A hand still pending from an earlier aim would show a second time.
    _sendShowHandEventTweener.Kill(false);
    Engine::Tweener* tweener = Engine::Tweener::Current();
    // Without a tweener the circle is already aimed at this point; only the hand is left out.
    if (tweener == nullptr) return;
    Engine::TweenOptions options;
    // Real time: a guide that pauses the game still gets its hand after `timer` seconds.
    options.unscaledTime = true;
    // Only the hand type is captured, so the callback does not depend on the window still
    // existing. A type that is neither of these two corners fires nothing.
    options.onComplete = [hand2Point]() {
        const char* hand = nullptr;
        if (hand2Point == GuideHand3dMaskType::Point2TopRight) hand = HandTopRight;
        else if (hand2Point == GuideHand3dMaskType::Point2TopLeft) hand = HandTopLeft;
        if (hand == nullptr) return;
        FireQueued(UI::ShowGuideHandEventArgs::Create(hand, "Guide3DMaskWindow", "Btn_test", {}));
    };
    // The tween serves purely as a clock: its values from 0 to 20 go to an empty setter, and just
    // the completion matters.
    _sendShowHandEventTweener = tweener->Value(0, 20, timer, [](float) {}, std::move(options));
}

void Guide3DMaskWindow::SetCircleTarget(Engine::RectTransform* target, bool isPauseGame, float timer)
{
    Engine::Image* overlay = m_Img_bg.Get();
    if (overlay != nullptr) overlay->sceneObject().SetActive(true);
    if (UI::CircleGuidanceController* circle = _circleGuide.Get()) circle->SetTarget(target, isPauseGame, timer);
}

void Guide3DMaskWindow::ClearCircleTarget()
{
    // Both hands are hidden because the window keeps no record of which one was asked for.
    FireQueued(UI::HideGuideHandEventArgs::Create(HandTopLeft));
    FireQueued(UI::HideGuideHandEventArgs::Create(HandTopRight));
    _sendShowHandEventTweener.Kill(false);
    _sendShowHandEventTweener = {};
    if (UI::CircleGuidanceController* circle = _circleGuide.Get()) circle->ClearTaget();
    if (Engine::Image* overlay = m_Img_bg.Get()) overlay->sceneObject().SetActive(false);
}

}  // namespace Quillborne::Framework
