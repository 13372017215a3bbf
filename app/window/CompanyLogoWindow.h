// The logo window: the maker's logo with a progress bar, shown from the splash on. Its bar moves
// smoothly towards the target the procedures raise and, the first time it shows more than 0.6,
// gives the start gate its logo signal. It fades in over 0.1 s and out over 0.3 s.
#pragma once

#include "app/window/StartProgressBar.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/windows/UIWindowBase.h"

#include <functional>
#include <optional>
#include <string_view>

namespace Engine {
class Image;
class Slider;
class Text;
}  // namespace Engine

namespace Quillborne::App {

class CompanyLogoWindow : public Framework::UI::UIWindowBase {
public:
    // The open parameter the window takes as its callback: an action without arguments, held
    // in the parameter as a std::function<void()> (or a plain function pointer).
    using AnimFinishCallback = std::function<void()>;

    static constexpr float InitialTargetValue = StartProgressBar::InitialTargetValue;
    static constexpr float ProgressThreshold = 0.6f;
    static constexpr float ProgressAnimationMultiplier = 0.25f;
    static constexpr float FadeInSeconds = 0.1f;
    static constexpr float FadeOutSeconds = 0.3f;

    CompanyLogoWindow();

    // Raises the target of the bar (never lowers it); no percentage is shown.
    void SetProgressValue(float progress);
    // Nothing: the logo window has no message line.
    void SetMessageString(std::string_view msg);

    // ---- State, for the procedures and tests ----
    float RealTargetProcessValue() const { return _bar.Target(); }
    float SeeCurrentProcesValue() const { return _bar.Shown(); }
    bool ProgressBarOk() const { return _bar.PastThreshold(); }
    bool HasAnimFinishCallback() const { return static_cast<bool>(_animFinishCallback); }

    // One step of the bar animation over `deltaTime` seconds of scaled time (the frame's update
    // runs it with the frame's delta).
    void StepProgress(float deltaTime);

    // Fade in over 0.1 s, then the base's enter animation (which completes the opening).
    Engine::Routine EnterAnim(Framework::UI::UIAnimCallBack animComplete, Framework::UI::UICallBack callBack,
                              Framework::UI::UIParams objs) override;
    // Fade out over 0.3 s from the current alpha, then the base's exit animation.
    Engine::Routine ExitAnim(Framework::UI::UIAnimCallBack animComplete, Framework::UI::UICallBack callBack,
                             Framework::UI::UIParams objs) override;

    // Bound children, null until the window is initialised (or when the template lacks them).
    Engine::ObjectHandle<Engine::Image> m_Img_bg;
    Engine::ObjectHandle<Engine::Image> m_Img_bg2;
    Engine::ObjectHandle<Engine::Image> m_Img_bg3;
    Engine::ObjectHandle<Engine::Slider> m_Slider_percentage;
    Engine::ObjectHandle<Engine::Text> m_Txt_logo;

protected:
    void OnInit() override;
    void OnOpen() override;
    void Update() override;

private:
    void GetObservedComponents();
    void ResetValues();
    // Invokes the callback when set (once, at opening); a throwing one is logged, the opening goes on.
    void FinshAnim();
    // The alpha tween of the window and its children; its end runs the base's animation.
    void StartFade(std::optional<float> from, float to, float seconds, bool enter,
                   Framework::UI::UIAnimCallBack animComplete, Framework::UI::UICallBack callBack,
                   Framework::UI::UIParams objs);
    void RunBaseAnim(bool enter, const Framework::UI::UIAnimCallBack& animComplete,
                     const Framework::UI::UICallBack& callBack, const Framework::UI::UIParams& objs);

    AnimFinishCallback _animFinishCallback;
    StartProgressBar _bar{ProgressAnimationMultiplier, ProgressThreshold};
};

}  // namespace Quillborne::App
