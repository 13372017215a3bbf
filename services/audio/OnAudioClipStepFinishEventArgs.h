// The event fired at the end of every pass of a play that asked for one.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::Framework {

class OnAudioClipStepFinishEventArgs : public AppEventArgsOf<OnAudioClipStepFinishEventArgs> {
public:
    OnAudioClipStepFinishEventArgs() { Clear(); }

    static OnAudioClipStepFinishEventArgs* Create(int callBackEventId, int loopCount, int musicId)
    {
        auto* e = AcquireFromPool();
        e->EventType = callBackEventId;
        e->LoopCount = loopCount;
        e->MusicId = musicId;
        return e;
    }
    // MusicId stays: handlers of a recycled event still read which play it was.
    void Clear() override
    {
        EventType = -1;
        LoopCount = -1;
    }

    int EventType = -1;
    int LoopCount = -1;
    int MusicId = 0;
};

}  // namespace Quillborne::Framework
