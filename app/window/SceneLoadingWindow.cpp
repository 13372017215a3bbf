/*
 * Holds a loading scene back until the progress bar is full. Opening resets the widgets,
 * subscribes MyFixedStep to the fixed update and stops the scene from activating by itself. Each
 * step then reads the load progress, moves the slider towards it through NextBarValue and, at
 * 100%, calls LoadingFinished to let the scene in. hasOpen gates the steps, m_subscribed keeps the
 * subscription single and m_finished limits the release to one per open.
 */
#include "app/window/SceneLoadingWindow.h"

#include "app/boot/AppBoot.h"
#include "app/component/LanguageComponent.h"
#include "app/component/SceneComponent.h"
#include "app/constant/Constant.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quillborne::App {

using AppComponent::AppBoot;

namespace {

using StepHandler = Framework::FrameUpdater::Event<Framework::UpdateEventArgs>::Handler;

// Linear interpolation with the factor clamped to [0, 1].
float ClampedLerp(float from, float to, float factor) { return from + (to - from) * std::clamp(factor, 0.0f, 1.0f); }

constexpr float SnapDistance = 0.01f;
constexpr int FullPercent = 100;

}  // namespace

SceneLoadingWindow::SceneLoadingWindow() : m_sceneSliderLerpSpeed(1) {}

// The handler carries this object's pointer, so a window destroyed without OnClose must still
// leave the updater's event.
SceneLoadingWindow::~SceneLoadingWindow() { Unsubscribe(); }

void SceneLoadingWindow::OnInit()
{
    hasOpen = false;
    GetCustomComponents();
}

void SceneLoadingWindow::GetCustomComponents()
{
    m_Txt_bottomLeft = Engine::ObjectHandle<Engine::Text>(GetText("Txt_bottomLeft"));
    m_Txt_bottomRight = Engine::ObjectHandle<Engine::Text>(GetText("Txt_bottomRight"));
    m_Txt_tips = Engine::ObjectHandle<Engine::Text>(GetText("Txt_tips"));
    // A template may leave out the background (the window's own image serves) and the bar
    // (the scene then switches as soon as it is ready); the lookups above built the table.
    if (HaveObject("Img_bg")) m_Img_bg = Engine::ObjectHandle<Engine::Image>(GetImage("Img_bg"));
    if (HaveObject("Slider_percentage"))
        m_Slider_percentage = Engine::ObjectHandle<Engine::Slider>(GetSlider("Slider_percentage"));
}

void SceneLoadingWindow::InitializeValues() { hasOpen = false; }

void SceneLoadingWindow::OnOpen()
{
    // Reset comes first because it empties the bar, clears m_finished and sets hasOpen, without
    // which a step returns at once.
    ResetValues();
    Subscribe();
    if (AppBoot::Scene != nullptr) AppBoot::Scene->StopAutoActiveScene();
}

void SceneLoadingWindow::ResetValues()
{
    m_realProgressValue = 0;
    m_finished = false;
    if (Engine::Slider* slider = m_Slider_percentage.Get()) slider->SetValue(0);
    if (Engine::Text* left = m_Txt_bottomLeft.Get()) left->SetText(LoadingText);
    // Without the language component the line is emptied, so no tip from an earlier opening
    // remains.
    if (Engine::Text* tips = m_Txt_tips.Get())
        tips->SetText(AppBoot::Language != nullptr ? AppBoot::Language->GetOneRandomTip() : std::string());
    hasOpen = true;
}

void SceneLoadingWindow::OnClose()
{
    hasOpen = false;
    Unsubscribe();
}

void SceneLoadingWindow::Subscribe()
{
    // With no updater m_subscribed stays false, so a later opening tries again; until then the bar
    // does not move.
    if (m_subscribed || AppBoot::Updater == nullptr) return;
    AppBoot::Updater->OnFrameFixedUpdate += StepHandler(this, &SceneLoadingWindow::MyFixedStep);
    m_subscribed = true;
}

void SceneLoadingWindow::Unsubscribe()
{
    if (!m_subscribed) return;
    m_subscribed = false;
    // The handler must name the same object and method as the one added in Subscribe.
    if (AppBoot::Updater != nullptr) AppBoot::Updater->OnFrameFixedUpdate -= StepHandler(this, &SceneLoadingWindow::MyFixedStep);
}

void SceneLoadingWindow::MyFixedStep(const std::any&, Framework::UpdateEventArgs& e)
{
    if (!hasOpen) return;
    // A missing scene component reads as 0, which leaves the bar where it is.
    m_realProgressValue = AppBoot::Scene != nullptr ? AppBoot::Scene->GetLoadingProgress() : 0.0f;
    StepProgress(m_realProgressValue, e.DeltaTime);
}

float SceneLoadingWindow::NextBarValue(float shown, float realProgress, float deltaTime, float lerpSpeed)
{
    // Written as a negation so that a NaN progress also returns here. Past this line the gap is
    // positive, which the division below needs.
    if (!(realProgress > shown)) return shown;
    // Dividing by the gap makes the speed constant, 1 / lerpSpeed of the bar per second, however
    // far the target is. From 0.2 towards 0.6 with a delta of 0.02 and a speed value of 1, the
    // factor is 0.02 / 0.4 = 0.05 and the bar moves to 0.22. The clamp stops it from overshooting.
    float next = ClampedLerp(shown, realProgress, (deltaTime / lerpSpeed) / (realProgress - shown));
    // A bar at 0.995 with a target of 1 goes straight to 1.
    if (std::fabs(realProgress - next) < SnapDistance) next = realProgress;
    return next;
}

void SceneLoadingWindow::StepProgress(float realProgress, float deltaTime)
{
    Engine::Slider* slider = m_Slider_percentage.Get();
    if (slider == nullptr) {
        // Without a bar there is nothing to animate, so only a progress of exactly 1 releases the
        // scene.
        if (realProgress == 1.0f) LoadingFinished();
        return;
    }
    if (realProgress > slider->value())
        slider->SetValue(NextBarValue(slider->value(), realProgress, deltaTime, m_sceneSliderLerpSpeed));
    // The cast truncates, so 0.999 shows "99%" and does not yet release the scene. The value is
    // read back from the slider, so text and release follow the bar, not the real progress.
    const int percent = static_cast<int>(slider->value() * 100.0f);
    if (Engine::Text* right = m_Txt_bottomRight.Get()) right->SetText(std::to_string(percent) + "%");
    if (percent >= FullPercent) LoadingFinished();
}

void SceneLoadingWindow::LoadingFinished()
{
    // The held scene is let through once per open; later steps at 100% change nothing.
    if (m_finished) return;
    // Set before the call, so a step that arrived during activation would return above.
    m_finished = true;
    if (AppBoot::Scene != nullptr) AppBoot::Scene->AllowSceneActivation();
}

Engine::Image* SceneLoadingWindow::BgImage()
{
    if (Engine::Image* image = m_Img_bg.Get()) return image;
    // This fallback may be null too, and both callers check for it.
    return sceneObject().GetComponent<Engine::Image>();
}

void SceneLoadingWindow::SetBgImage(const std::string& nameImage)
{
    Engine::Image* image = BgImage();
    if (image == nullptr) return;
    SetImageSpriteSync({image}, Constant::AssetPath::GetImageSprite(nameImage));
}

std::shared_ptr<Engine::Sprite> SceneLoadingWindow::GetBgImage()
{
    Engine::Image* image = BgImage();
    return image != nullptr ? image->sprite() : nullptr;
}

}  // namespace Quillborne::App
