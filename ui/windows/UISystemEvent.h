// The registry of window lifecycle observers: callbacks for every window, and callbacks for
// the windows of one name. A dispatch runs the first group, then the second, each guarded,
// so a failing observer never stops the window's lifecycle.
#pragma once

#include "ui/windows/UICallBack.h"
#include "ui/windows/UIEvent.h"

#include <map>
#include <string>

namespace Quillborne::Framework::UI {

class UISystemEvent {
public:
    UISystemEvent() = delete;

    using Handler = UICallBack::Handler;

    // Entries are never removed: removing the last callback of an event leaves an empty one.
    static inline std::map<UIEvent, UICallBack> s_allUIEvents;
    static inline std::map<std::string, std::map<UIEvent, UICallBack>, std::less<>> s_singleUIEvents;

    static void RegisterAllUIEvent(UIEvent UIEvent, Handler CallBack);
    // Takes away the latest addition of that callback (the same target and operation).
    static void RemoveAllUIEvent(UIEvent UIEvent, const Handler& l_CallBack);
    static void RegisterEvent(const std::string& UIName, UIEvent UIEvent, Handler CallBack);
    static void RemoveEvent(const std::string& UIName, UIEvent UIEvent, const Handler& CallBack);

    // The callbacks for every window, then those for the window's name (its object's name).
    static void Dispatch(UIWindowBase* UI, UIEvent UIEvent, const UIParams& objs);
};

}  // namespace Quillborne::Framework::UI
