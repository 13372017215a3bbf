// Fired (queued) whenever a guide step becomes current; GuideId 0 when none is.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::Framework::UI {

class GuideStepStartEventArgs : public AppEventArgsOf<GuideStepStartEventArgs> {
public:
    static GuideStepStartEventArgs* Create(int guideId)
    {
        auto* e = AcquireFromPool();
        e->GuideId = guideId;
        return e;
    }
    void Clear() override { GuideId = 0; }

    int GuideId = 0;
};

}  // namespace Quillborne::Framework::UI
