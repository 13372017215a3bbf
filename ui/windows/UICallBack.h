// The callbacks of windows: open and close completions and UI event observers (UICallBack),
// and the completion an enter or exit animation hands back to its runner (UIAnimCallBack).
// Both are multicast with identity: targets run in the order they were added, over the list
// as it was when the call began (a target may remove itself), and a failing target stops the
// targets after it.
#pragma once

#include "kernel/utility/CallBack.h"

#include <any>
#include <vector>

namespace Quillborne::Framework::UI {

class UIWindowBase;

// The parameters of an open, a close or an event: any values, in order.
using UIParams = std::vector<std::any>;

using UICallBack = CallBack<UIWindowBase*, const UIParams&>;
using UIAnimCallBack = CallBack<UIWindowBase*, const UICallBack&, const UIParams&>;

}  // namespace Quillborne::Framework::UI
