/*
 * Keeps a stack of weak window handles for each stacked layer and works out from it which window
 * is on top. An open pushes a handle, a close takes the window's latest entry out, and a lookup
 * trims dead handles off the end before it reads the top. Each open also turns Escape off and
 * restarts the one timer whose id is held in _timer, where 0 means that none is pending.
 */
#include "ui/windows/UIStackManager.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UIWindowBase.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

UIStackManager::Stack* UIStackManager::StackOf(UIType type)
{
    switch (type) {
    case UIType::Fixed: return &m_fixedStack;
    case UIType::Normal: return &m_normalStack;
    case UIType::TopBar: return &m_topBarStack;
    case UIType::PopUp: return &m_popupStack;
    case UIType::GameUI: break;
    }
    return nullptr;
}

void UIStackManager::OnUIOpen(UIWindowBase* ui)
{
    if (ui == nullptr) throw QuillborneFrameworkException("UIStackManager OnUIOpen: the window is null");
    Timer::ITimerManager* timers = FrameworkBoot::Timer();
    // Cancelling the earlier timer makes the pause count from the latest open: with opens at 0 s
    // and 0.2 s, Escape returns at 0.5 s and not at 0.3 s.
    if (_timer != 0 && timers != nullptr) (void)timers->Cancel(_timer);
    _timer = 0;
    UIManager::IsEscapeWork(false);
    if (timers == nullptr) {
        Log::Error(std::string("UIStackManager: no timer module, Escape stays off after the open"));
    } else {
        // The callback holds a weak handle instead of this, so a timer that fires after the
        // component is gone finds null and does nothing.
        Engine::ObjectHandle<UIStackManager> self(this);
        _timer = timers->Post2Scale(
            [self](int) {
                if (UIStackManager* alive = self.Get()) alive->OnReEnable();
            },
            EscapePauseSeconds);
    }
    if (Stack* stack = StackOf(ui->m_UIType)) stack->emplace_back(ui);
}

void UIStackManager::OnReEnable()
{
    _timer = 0;
    // A shown message box owns Escape: it comes back when the last box closes.
    if (UIManager::ModalCount() > 0) return;
    UIManager::IsEscapeWork(true);
}

void UIStackManager::OnUIClose(UIWindowBase* ui)
{
    if (ui == nullptr) return;
    Stack* stack = StackOf(ui->m_UIType);
    if (stack == nullptr) return;
    const Engine::ObjectHandle<UIWindowBase> handle(ui);
    // The latest push of the window goes: a window is on its stack once per open.
    auto found = std::find(stack->rbegin(), stack->rend(), handle);
    // next(found).base() is the forward iterator to the matched element: closing A in [A, B, A]
    // erases index 2 and leaves [A, B].
    if (found != stack->rend()) stack->erase(std::next(found).base());
}

UIWindowBase* UIStackManager::GetLastUI(UIType uiType)
{
    Stack* stack = StackOf(uiType);
    if (stack == nullptr) throw QuillborneFrameworkException("CloseLastUIWindow does not support GameUI");
    while (!stack->empty() && !stack->back()) stack->pop_back();
    // Only dead handles at the end have been dropped; one deeper in the stack stays until it
    // reaches the top.
    return stack->empty() ? nullptr : stack->back().Get();
}

void UIStackManager::CloseLastUIWindow(UIType uiType)
{
    if (UIWindowBase* last = GetLastUI(uiType)) UIManager::CloseUIWindow(last, true, nullptr, {});
}

void UIStackManager::OnDestroy()
{
    if (_timer == 0) return;
    if (Timer::ITimerManager* timers = FrameworkBoot::Timer()) (void)timers->Cancel(_timer);
    _timer = 0;
}

}  // namespace Quillborne::Framework::UI
