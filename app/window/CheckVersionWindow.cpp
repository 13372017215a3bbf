/*
 * Feeds one slider from two sources: SetProgressValue writes it directly, while
 * SetLoadSceneProgressValue raises a target that _bar approaches frame by frame. The first scene
 * progress sets _isLoadingScene, which lets Update step the bar until the next opening clears it.
 * When a step reports completion, the signal goes on to AppPlayMgr.
 */
#include "app/window/CheckVersionWindow.h"

#include "app/boot/AppBoot.h"
#include "app/play/AppPlayMgr.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quillborne::App {

// Constructed showing the initial target; every opening starts the bar from 0.
CheckVersionWindow::CheckVersionWindow() = default;

void CheckVersionWindow::OnInit()
{
    UIWindowBase::OnInit();
    GetObservedComponents();
}

void CheckVersionWindow::GetObservedComponents()
{
    m_Img_bg = Engine::ObjectHandle<Engine::Image>(GetImage("Img_bg"));
    m_Slider_percentage = Engine::ObjectHandle<Engine::Slider>(GetSlider("Slider_percentage"));
    m_Txt_bottomLeft = Engine::ObjectHandle<Engine::Text>(GetText("Txt_bottomLeft"));
    m_Txt_bottomRight = Engine::ObjectHandle<Engine::Text>(GetText("Txt_bottomRight"));
    m_Txt_tips = Engine::ObjectHandle<Engine::Text>(GetText("Txt_tips"));
}

void CheckVersionWindow::OnOpen()
{
    UIWindowBase::OnOpen();
    _bar.Reset();
    // Until scene progress arrives again, Update must leave the slider to SetProgressValue.
    _isLoadingScene = false;
}

void CheckVersionWindow::SetVersionString(std::string_view version)
{
    if (Engine::Text* text = m_Txt_bottomLeft.Get()) text->SetText(std::string(version));
}

void CheckVersionWindow::SetProgressValue(float progress)
{
    // The download's caller gives 1 for an empty total; a stray NaN or overshoot still shows sense.
    const float shown = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    // Only the text is rounded: 0.996 reads "100%" while the bar stands at 0.996.
    if (Engine::Text* text = m_Txt_bottomRight.Get())
        text->SetText(Framework::Utility::Text::Format("{0:F0}%", shown * 100));
    if (Engine::Slider* bar = m_Slider_percentage.Get()) bar->SetValue(shown);
}

void CheckVersionWindow::SetMessageString(std::string_view msg)
{
    if (Engine::Text* text = m_Txt_tips.Get()) text->SetText(std::string(msg));
}

void CheckVersionWindow::SetLoadSceneProgressValue(float progress)
{
    _isLoadingScene = true;
    _bar.RaiseTarget(progress);
}

void CheckVersionWindow::Update()
{
    if (_isLoadingScene) StepProgress(Engine::Time::deltaTime());
}

void CheckVersionWindow::StepProgress(float deltaTime)
{
    // A false result ends the step here, so the signal below depends on what _bar reports; a
    // missing slider is passed on as null.
    if (!_bar.Step(deltaTime, m_Slider_percentage.Get())) return;
    const AppComponent::AppBoot* boot = AppComponent::AppBoot::Existing();
    // Without a boot object, or when it needs no version check, the completion is dropped and not
    // kept for later.
    if (boot != nullptr && boot->NeedCheckVersion()) AppPlayMgr::Instance().CheckVersionWindowProgressDone();
}

}  // namespace Quillborne::App
