// Asks the guide to show one hand hint of its guide window on a child of another window.
#pragma once

#include "kernel/event/EventArgs.h"
#include "platform/engine/Math.h"

#include <string>

namespace Quillborne::Framework::UI {

class ShowGuideHandEventArgs : public AppEventArgsOf<ShowGuideHandEventArgs> {
public:
    static ShowGuideHandEventArgs* Create(std::string handAnimSceneobjectName, std::string targetUIWindowName,
                                          std::string targetSceneobjectInUIWindow, Engine::Vector3 offset)
    {
        auto* e = AcquireFromPool();
        e->HandAnimSceneobjectName = std::move(handAnimSceneobjectName);
        e->TargetUIWindowName = std::move(targetUIWindowName);
        e->TargetSceneobjectInUIWindow = std::move(targetSceneobjectInUIWindow);
        e->Offset = offset;
        return e;
    }
    void Clear() override
    {
        HandAnimSceneobjectName.clear();
        TargetUIWindowName.clear();
        TargetSceneobjectInUIWindow.clear();
        Offset = {};
    }

    std::string HandAnimSceneobjectName;      // the hand-hint child of the guide window
    std::string TargetUIWindowName;           // the window that holds the target
    std::string TargetSceneobjectInUIWindow;  // the target child of that window
    Engine::Vector3 Offset;
};

}  // namespace Quillborne::Framework::UI
