// A level ended, passed or not. Pooled: made by Create, handed to the event manager by Fire, back
// in the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class LevelFinishEventArgs final : public Framework::AppEventArgsOf<LevelFinishEventArgs> {
public:
    LevelFinishEventArgs() = default;

    static LevelFinishEventArgs* Create(bool isComplete, int level)
    {
        auto* e = AcquireFromPool();
        e->IsComplete = isComplete;
        e->Level = level;
        return e;
    }

    void Clear() override { IsComplete = true; Level = 1; }

    bool IsComplete = true;
    int Level = 1;
};

}  // namespace Quillborne::App
