// The scene-loading window: a progress bar that climbs toward the scene's loading progress at
// a steady pace on every fixed step, its percentage, a random loading tip, and the switch to
// the loaded scene, which waits until the bar shows 100%. Opened by name by the change-scene
// procedure; closed by whoever opened it once the scene has switched.
#pragma once

#include "kernel/event/KernelEventArgs.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/windows/UIWindowBase.h"

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Image;
class Slider;
class Texture2D;
using Sprite = Texture2D;
class Text;
}  // namespace Engine

namespace Quillborne::App {

class SceneLoadingWindow : public Framework::UI::UIWindowBase {
public:
    static constexpr const char* LoadingText = "加载ing...";

    SceneLoadingWindow();
    ~SceneLoadingWindow() override;

    Engine::ObjectHandle<Engine::Image> m_Img_bg;
    Engine::ObjectHandle<Engine::Slider> m_Slider_percentage;
    Engine::ObjectHandle<Engine::Text> m_Txt_bottomLeft;
    Engine::ObjectHandle<Engine::Text> m_Txt_bottomRight;
    Engine::ObjectHandle<Engine::Text> m_Txt_tips;

    // The scene's loading progress read at the last step (0 to 1).
    float m_realProgressValue = 0;
    // Seconds of game time the bar takes to climb from 0 to 1 at most.
    float m_sceneSliderLerpSpeed = 1;
    bool hasOpen = false;
    std::function<void()> m_Listener;

    // One progress step; subscribed to the frame updater's fixed step while open.
    void MyFixedStep(const std::any& sender, Framework::UpdateEventArgs& e);
    // The step once the scene's progress is read: the bar, its percentage and the switch.
    void StepProgress(float realProgress, float deltaTime);
    // The bar's next value: up by deltaTime / lerpSpeed, never past the real progress, and
    // snapped to it within 0.01; never down.
    static float NextBarValue(float shown, float realProgress, float deltaTime, float lerpSpeed);
    // Lets the held scene activate; once per open.
    void LoadingFinished();
    // Loads the image sprite of that name into the background image (the window's own image
    // when the template has no "Img_bg").
    void SetBgImage(const std::string& nameImage);
    std::shared_ptr<Engine::Sprite> GetBgImage();

    // Whether LoadingFinished has run since this open.
    bool LoadingFinishedThisOpen() const { return m_finished; }

protected:
    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void GetCustomComponents();
    void InitializeValues();
    void ResetValues();
    void Subscribe();
    void Unsubscribe();
    Engine::Image* BgImage();

    bool m_finished = false;
    bool m_subscribed = false;
};

}  // namespace Quillborne::App
