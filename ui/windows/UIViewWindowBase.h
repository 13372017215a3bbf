// The base of windows animated by a UI view on their own root: the view is shown as the
// window opens and hidden as it closes, and the open or close completes once the view has
// reported that it is fully shown or fully hidden.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/Signal.h"
#include "platform/engine/ui/UIView.h"
#include "ui/windows/UIWindowBase.h"

namespace Quillborne::Framework::UI {

class UIViewWindowBase : public UIWindowBase {
public:
    ~UIViewWindowBase() override;

    Engine::ObjectHandle<Engine::UIView> m_View;
    // The view's last reported visibility: 0 hidden .. 1 shown.
    float m_AnimTime = 0;
    bool isViewWindow = false;

    // Hides every view of the window at once and takes the view on its own root.
    void OnInit() override;
    // Hides every view of the window at once, then starts showing its own.
    void OnOpen() override;
    Engine::Routine EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIParams objs) override;
    Engine::Routine ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIParams objs) override;

    void UpdateViewTime(float time) { m_AnimTime = time; }

private:
    void HideAllViewsAtOnce();
    void Unsubscribe();
    // Shown or hidden by the reports, or already at that end without one.
    bool ViewReached(bool shown) const;

    Engine::Signal<float>::Token m_viewToken = 0;
};

}  // namespace Quillborne::Framework::UI
