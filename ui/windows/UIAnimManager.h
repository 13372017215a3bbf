// The runner of window enter and exit animations: it starts the window's animation routine
// as a routine of its own and, when the routine reports back, completes the open or close.
#pragma once

#include "platform/engine/Component.h"
#include "ui/windows/UICallBack.h"

namespace Quillborne::Framework::UI {

class UIAnimManager : public Engine::Component {
public:
    void StartEnterAnim(UIWindowBase* UIbase, const UICallBack& callBack, const UIParams& objs);
    void EndEnterAnim(UIWindowBase* UIbase, const UICallBack& callBack, const UIParams& objs);
    void StartExitAnim(UIWindowBase* UIbase, const UICallBack& callBack, const UIParams& objs);
    void EndExitAnim(UIWindowBase* UIbase, const UICallBack& callBack, const UIParams& objs);
};

}  // namespace Quillborne::Framework::UI
