// The 3D mask window: a circle spotlight over an invisible button that the application puts
// on a position of the 3D scene, and a hand hint asked for once the circle has had its time.
// The guide opens it with a sequence and closes it with the guide.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/tween/Tweener.h"
#include "ui/guide/GuideHand3dMaskType.h"
#include "ui/windows/UIViewWindowBase.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
}  // namespace Engine

namespace Quillborne::Framework {

namespace UI {
class CircleGuidanceController;
}

class Guide3DMaskWindow : public UI::UIViewWindowBase {
public:
    static constexpr const char* HandTopRight = "Hand2RTop";
    static constexpr const char* HandTopLeft = "Hand2LeftTop";

    Engine::ObjectHandle<Engine::Button> m_Btn_test;
    Engine::ObjectHandle<Engine::Image> m_Img_bg;
    Engine::ObjectHandle<UI::CircleGuidanceController> _circleGuide;
    Engine::TweenHandle _sendShowHandEventTweener;

    void OnInit() override;
    void OnOpen() override;
    void OnClose() override {}
    void OnCompleteEnterAnim() override {}
    void OnCompleteExitAnim() override {}
    void InitializeValues() {}
    void RegisterEvents() {}
    void ResetValues() { ClearCircleTarget(); }

    void GetObservedComponents();
    void GetCustomComponents();

    // Moves "Btn_test" to a world position.
    void SetTargetPosition(const Engine::Vector3& pos);
    // Shows the overlay, aims the circle at "Btn_test" and asks for the hand `timer` seconds
    // later (on real time, so a guide that pauses the game still gets its hand).
    void SetCircleTarget(GuideHand3dMaskType hand2Point = GuideHand3dMaskType::Point2TopLeft, bool isPauseGame = false,
                         float timer = 0.5f);
    // Shows the overlay and aims the circle at `target`; no hand.
    void SetCircleTarget(Engine::RectTransform* target, bool isPauseGame = false, float timer = 0.5f);
    // Hides both hands, drops a pending hand, clears the circle and hides the overlay.
    void ClearCircleTarget();
};

}  // namespace Quillborne::Framework
