// Asks the guide to hide one hand hint of its guide window.
#pragma once

#include "kernel/event/EventArgs.h"

#include <string>

namespace Quillborne::Framework::UI {

class HideGuideHandEventArgs : public AppEventArgsOf<HideGuideHandEventArgs> {
public:
    static HideGuideHandEventArgs* Create(std::string handAnimSceneobjectName)
    {
        auto* e = AcquireFromPool();
        e->HandAnimSceneobjectName = std::move(handAnimSceneobjectName);
        return e;
    }
    void Clear() override { HandAnimSceneobjectName.clear(); }

    std::string HandAnimSceneobjectName;
};

}  // namespace Quillborne::Framework::UI
