// The per-layer stacks of open windows (the last is the top), which decide the window Escape
// reaches, and the pause of Escape after every open: 0.3 s of scaled game time after the last.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "services/timers/ITimerManager.h"
#include "ui/windows/UIType.h"

#include <vector>

namespace Quillborne::Framework::UI {

class UIWindowBase;

class UIStackManager : public Engine::Component {
public:
    static constexpr float EscapePauseSeconds = 0.3f;

    // Weak handles: a window destroyed behind the manager's back drops out of its stack.
    using Stack = std::vector<Engine::ObjectHandle<UIWindowBase>>;
    Stack m_normalStack;
    Stack m_fixedStack;
    Stack m_popupStack;
    Stack m_topBarStack;

    // Pushes the window on its layer's stack (GameUI windows are not stacked) and switches
    // Escape off until 0.3 s of game time after this open.
    void OnUIOpen(UIWindowBase* ui);
    void OnUIClose(UIWindowBase* ui);
    // Null for an empty stack; throws for GameUI.
    UIWindowBase* GetLastUI(UIType uiType);
    // Closes the top window of the layer with its animation.
    void CloseLastUIWindow(UIType uiType);

    // Whether the Escape re-enable timer has not fired yet.
    bool IsReEnablePending() const { return _timer != 0; }

protected:
    void OnDestroy() override;

private:
    Stack* StackOf(UIType type);
    void OnReEnable();

    Timer::TimerId _timer = 0;
};

}  // namespace Quillborne::Framework::UI
