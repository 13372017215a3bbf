#include "online/ad/AdLoadingWindow.h"

#include "app/boot/AppBoot.h"
#include "app/component/TimerComponent.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/windows/UIManager.h"

namespace Quillborne::AppComponent {

AdLoadingWindow::~AdLoadingWindow() { CancelSelfClose(); }

void AdLoadingWindow::CancelSelfClose()
{
    if (_adLoadingTimer != 0 && AppBoot::Timer != nullptr) (void)AppBoot::Timer->Cancel(_adLoadingTimer);
    _adLoadingTimer = 0;
}

void AdLoadingWindow::OnInit() { UIViewWindowBase::OnInit(); }

void AdLoadingWindow::OnOpen()
{
    UIViewWindowBase::OnOpen();
    CancelSelfClose();
    if (AppBoot::Timer == nullptr) return;
    // The real clock: while the game is paused for the ad the window still goes.
    _adLoadingTimer = AppBoot::Timer->Post2Real(
        [self = Engine::ObjectHandle<AdLoadingWindow>(this)](int) {
            if (AdLoadingWindow* window = self.Get()) {
                window->_adLoadingTimer = 0;
                window->CloseSelfWinodw();
            }
        },
        SelfCloseSeconds);
}

void AdLoadingWindow::OnClose() { CancelSelfClose(); }

void AdLoadingWindow::OnCompleteEnterAnim() {}

void AdLoadingWindow::OnCompleteExitAnim() {}

bool AdLoadingWindow::Escape2CloseWindow() const { return false; }

bool AdLoadingWindow::OnEscapeActive()
{
    if (!Escape2CloseWindow()) return false;
    CloseSelfWinodw();
    return true;
}

void AdLoadingWindow::CloseSelfWinodw()
{
    // Only an open window closes: a window closed meanwhile (by the ad's start) stays as it is.
    if (!Framework::UI::UIManager::GetIsExits(this)) return;
    Framework::UI::UIManager::CloseUIWindow(this, true);
}

}  // namespace Quillborne::AppComponent
