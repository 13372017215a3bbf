#include "app/window/CompanyLogoWindow.h"

#include "app/play/AppPlayMgr.h"
#include "kernel/log/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"
#include "ui/anim/AnimSystem.h"

#include <any>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillborne::App {
namespace {

using Framework::UI::UIAnimCallBack;
using Framework::UI::UICallBack;
using Framework::UI::UIParams;

// The first open parameter as an action without arguments, or none.
CompanyLogoWindow::AnimFinishCallback ActionOf(const UIParams& params)
{
    if (params.empty()) return nullptr;
    const std::any& first = params.front();
    if (const auto* action = std::any_cast<CompanyLogoWindow::AnimFinishCallback>(&first)) return *action;
    if (const auto* function = std::any_cast<void (*)()>(&first); function != nullptr && *function != nullptr)
        return *function;
    return nullptr;
}

}  // namespace

// Constructed showing the initial target; every opening starts the bar from 0.
CompanyLogoWindow::CompanyLogoWindow() = default;

void CompanyLogoWindow::OnInit()
{
    UIWindowBase::OnInit();
    GetObservedComponents();
}

void CompanyLogoWindow::GetObservedComponents()
{
    m_Img_bg = Engine::ObjectHandle<Engine::Image>(GetImage("Img_bg"));
    m_Img_bg2 = Engine::ObjectHandle<Engine::Image>(GetImage("Img_bg2"));
    m_Img_bg3 = Engine::ObjectHandle<Engine::Image>(GetImage("Img_bg3"));
    m_Slider_percentage = Engine::ObjectHandle<Engine::Slider>(GetSlider("Slider_percentage"));
    m_Txt_logo = Engine::ObjectHandle<Engine::Text>(GetText("Txt_logo"));
}

void CompanyLogoWindow::ResetValues()
{
    _animFinishCallback = ActionOf(m_OpenUIParams);
    _bar.Reset();
}

void CompanyLogoWindow::OnOpen()
{
    UIWindowBase::OnOpen();
    ResetValues();
    FinshAnim();
}

void CompanyLogoWindow::FinshAnim()
{
    if (!_animFinishCallback) return;
    // The caller's action must not break the opening half-way.
    try {
        _animFinishCallback();
    } catch (const std::exception& e) {
        Framework::Log::Error(std::string("CompanyLogoWindow: the open action failed: ") + e.what());
    }
}

void CompanyLogoWindow::SetProgressValue(float progress)
{
    _bar.RaiseTarget(progress);
}

void CompanyLogoWindow::SetMessageString(std::string_view) {}

void CompanyLogoWindow::Update() { StepProgress(Engine::Time::deltaTime()); }

void CompanyLogoWindow::StepProgress(float deltaTime)
{
    if (_bar.Step(deltaTime, m_Slider_percentage.Get())) AppPlayMgr::Instance().LogoWindowProgressDone();
}

// The fade runs on the tween runner; its completion starts the base animation, which invokes
// animComplete at once. The routine itself only waits for the end of the frame.
Engine::Routine CompanyLogoWindow::EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIParams objs)
{
    StartFade(0.0f, 1.0f, FadeInSeconds, true, std::move(animComplete), std::move(callBack), std::move(objs));
    co_await Engine::WaitForEndOfFrame{};
}

Engine::Routine CompanyLogoWindow::ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIParams objs)
{
    StartFade(std::nullopt, 0.0f, FadeOutSeconds, false, std::move(animComplete), std::move(callBack), std::move(objs));
    co_await Engine::WaitForEndOfFrame{};
}

void CompanyLogoWindow::StartFade(std::optional<float> from, float to, float seconds, bool enter,
                                  UIAnimCallBack animComplete, UICallBack callBack, UIParams objs)
{
    const Engine::ObjectHandle<CompanyLogoWindow> self(this);
    auto then = [self, enter, animComplete, callBack, objs](const std::vector<std::any>&) {
        if (CompanyLogoWindow* window = self.Get()) window->RunBaseAnim(enter, animComplete, callBack, objs);
    };
    using namespace Framework::UI;
    const AnimRecord record = AnimSystem::UIAlpha(&sceneObject(), from, to, seconds, 0, InterpType::Default, true,
                                                  false, RepeatType::Once, -1, std::move(then));
    // Without a tween runner there is nothing to wait for.
    if (record == nullptr) RunBaseAnim(enter, animComplete, callBack, objs);
}

void CompanyLogoWindow::RunBaseAnim(bool enter, const UIAnimCallBack& animComplete, const UICallBack& callBack,
                                    const UIParams& objs)
{
    // Refused (and logged) when the window was hidden meanwhile: that open or close was overtaken.
    (void)StartRoutine(enter ? UIWindowBase::EnterAnim(animComplete, callBack, objs)
                             : UIWindowBase::ExitAnim(animComplete, callBack, objs));
}

}  // namespace Quillborne::App
