// The press-back-again-to-quit toast: it closes itself after two seconds of real time (also
// while the game clock is paused) or at a tap on its full-window background, and a back press
// while it is up quits the application. ReadQuitWindow and ReadyQuitWindow are this window
// under two template names.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/Signal.h"
#include "services/timers/ITimerManager.h"
#include "ui/windows/UIViewWindowBase.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Quillborne::App {

class QuitToastWindow : public Framework::UI::UIViewWindowBase {
public:
    // Seconds of real time before the toast closes by itself.
    static constexpr float AutoCloseSeconds = 2.0f;

    Engine::ObjectHandle<Engine::Button> m_Btn_bg;
    Engine::ObjectHandle<Engine::Text> m_Txt_quit;
    // The auto-close timer of the current open; 0 when none is pending.
    Framework::Timer::TimerId _timerId = 0;

    // The tap on the background: stops the timer and closes the toast.
    void OnBgBtnClicked();

    bool Escape2CloseWindow() const override { return true; }
    // Quits the application.
    bool OnEscapeActive() override;

protected:
    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;
    void OnCompleteEnterAnim() override {}
    void OnCompleteExitAnim() override {}

private:
    void GetCustomComponents();
    void InitializeValues() {}
    void ResetValues();
    void RegisterEvents();
    void CancelTimer();
    void CloseSelf();

    Engine::Signal<>::Token m_bgClickToken = 0;
};

}  // namespace Quillborne::App
