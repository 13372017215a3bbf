// The version window: covers the screen during the version check, the download and the main
// scene's load with a bar, a percentage, the resource version and a message line. While the
// scene loads, its bar moves smoothly towards the load's progress and, the first time it shows
// more than 0.95, gives the start gate its window signal (when the boot object checks versions).
#pragma once

#include "app/window/StartProgressBar.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/windows/UIWindowBase.h"

#include <string_view>

namespace Engine {
class Image;
class Slider;
class Text;
}  // namespace Engine

namespace Quillborne::App {

class CheckVersionWindow : public Framework::UI::UIWindowBase {
public:
    static constexpr float InitialTargetValue = StartProgressBar::InitialTargetValue;
    static constexpr float ProgressThreshold = 0.95f;
    static constexpr float ProgressAnimationMultiplier = 0.7f;

    CheckVersionWindow();

    // Bottom-left text: the resource version.
    void SetVersionString(std::string_view version);
    // Bottom-right text: the whole percentage ("57%" for 0.574), and the bar at `progress`
    // directly (the download's progress). A value outside [0, 1] is clamped and not-a-number
    // reads as 0, so the text is never "NaN%".
    void SetProgressValue(float progress);
    // The message line.
    void SetMessageString(std::string_view msg);
    // The scene load's progress: starts the bar animation and raises the target (never lowers it).
    void SetLoadSceneProgressValue(float progress);

    // ---- State, for the procedures and tests ----
    bool IsLoadingScene() const { return _isLoadingScene; }
    float RealTargetProcessValue() const { return _bar.Target(); }
    float SeeCurrentProcesValue() const { return _bar.Shown(); }
    bool ProgressBarOk() const { return _bar.PastThreshold(); }

    // One step of the bar animation over `deltaTime` seconds of scaled time (the frame's update
    // runs it with the frame's delta while the scene loads).
    void StepProgress(float deltaTime);

    // Bound children, null until the window is initialised (or when the template lacks them).
    Engine::ObjectHandle<Engine::Image> m_Img_bg;
    Engine::ObjectHandle<Engine::Slider> m_Slider_percentage;
    Engine::ObjectHandle<Engine::Text> m_Txt_bottomLeft;
    Engine::ObjectHandle<Engine::Text> m_Txt_bottomRight;
    Engine::ObjectHandle<Engine::Text> m_Txt_tips;

protected:
    void OnInit() override;
    void OnOpen() override;
    void Update() override;

private:
    void GetObservedComponents();

    bool _isLoadingScene = false;
    StartProgressBar _bar{ProgressAnimationMultiplier, ProgressThreshold};
};

}  // namespace Quillborne::App
