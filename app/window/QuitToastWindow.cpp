/*
 * Each opening starts a real-time timer and attaches the background's click handler, and OnClose
 * undoes both. The timer and the tap end in the same CloseSelf, each after CancelTimer. _timerId
 * ties them together: it is non-zero while a timer is pending, and a firing timer must match it to
 * act.
 */
#include "app/window/QuitToastWindow.h"

#include "app/boot/AppBoot.h"
#include "app/component/ComponentBoot.h"
#include "app/component/TimerComponent.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"
#include "ui/windows/UIManager.h"

namespace Quillborne::App {

using AppComponent::AppBoot;

void QuitToastWindow::OnInit()
{
    UIViewWindowBase::OnInit();
    GetCustomComponents();
    InitializeValues();
}

void QuitToastWindow::GetCustomComponents()
{
    m_Btn_bg = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_bg"));
    m_Txt_quit = Engine::ObjectHandle<Engine::Text>(GetText("Txt_quit"));
}

void QuitToastWindow::OnOpen()
{
    UIViewWindowBase::OnOpen();
    ResetValues();
    RegisterEvents();
}

void QuitToastWindow::ResetValues()
{
    CancelTimer();  // an open without a close in between keeps one timer
    // Without the timer component the toast stays up until a tap or another close.
    if (AppBoot::Timer == nullptr) return;
    // The timer holds a weak handle and its own id: a window gone, or a timer that is no
    // longer this open's, does nothing when it fires.
    const Engine::ObjectHandle<QuitToastWindow> self(this);
    // The id is known only once Post2Real returns, after the callback was built, so both share
    // this cell and it is filled in afterwards.
    auto fired = std::make_shared<Framework::Timer::TimerId>(0);
    _timerId = AppBoot::Timer->Post2Real(
        [self, fired](int) {
            QuitToastWindow* window = self.Get();
            // If one opening had timer 7 and the next has 8, a late call from 7 finds 8 and
            // returns. Zero means the timer was cancelled.
            if (window == nullptr || window->_timerId == 0 || window->_timerId != *fired) return;
            window->CancelTimer();
            window->CloseSelf();
        },
        AutoCloseSeconds);
    *fired = _timerId;
}

void QuitToastWindow::RegisterEvents()
{
    Engine::Button* button = m_Btn_bg.Get();
    // A token left from an earlier open keeps the handler from being attached twice.
    if (button == nullptr || m_bgClickToken != 0) return;
    m_bgClickToken = button->onClick().Add([this] { OnBgBtnClicked(); });
}

void QuitToastWindow::OnClose()
{
    CancelTimer();
    if (m_bgClickToken != 0) {
        if (Engine::Button* button = m_Btn_bg.Get()) button->onClick().Remove(m_bgClickToken);
        m_bgClickToken = 0;
    }
}

void QuitToastWindow::OnBgBtnClicked()
{
    CancelTimer();
    CloseSelf();
}

bool QuitToastWindow::OnEscapeActive()
{
    AppComponent::ComponentBoot::Shutdown(AppComponent::ShutdownType::Quit);
    return true;
}

void QuitToastWindow::CancelTimer()
{
    if (_timerId == 0) return;
    const Framework::Timer::TimerId id = _timerId;
    // Cleared before the cancel call, and also when the timer component is gone, so a repeated
    // CancelTimer returns at once.
    _timerId = 0;
    if (AppBoot::Timer != nullptr) (void)AppBoot::Timer->Cancel(id);
}

void QuitToastWindow::CloseSelf() { Framework::UI::UIManager::CloseUIWindow(this, true, nullptr, {}); }

}  // namespace Quillborne::App
