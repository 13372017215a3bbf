// The short-lived window shown while a rewarded video loads: the ad manager closes it when
// playback starts, and it closes itself 2 s of real time after it opened, so a failed or slow
// load (or a paused game) leaves no window behind. The back key leaves it open.
#pragma once

#include "services/timers/ITimerManager.h"
#include "ui/windows/UIViewWindowBase.h"

namespace Quillborne::AppComponent {

class AdLoadingWindow : public Framework::UI::UIViewWindowBase {
public:
    static constexpr float SelfCloseSeconds = 2.0f;

    ~AdLoadingWindow() override;

    // The id of the self-close timer; 0 when none is pending.
    Framework::Timer::TimerId _adLoadingTimer = 0;

    // Closes this window through the UI manager, with its exit animation.
    void CloseSelfWinodw();

    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;
    void OnCompleteEnterAnim() override;
    void OnCompleteExitAnim() override;
    bool Escape2CloseWindow() const override;
    bool OnEscapeActive() override;

private:
    void CancelSelfClose();
};

}  // namespace Quillborne::AppComponent
