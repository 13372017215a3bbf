// A level started. Pooled: made by Create, handed to the event manager by Fire, back in the pool
// after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class LevelStartEventArgs final : public Framework::AppEventArgsOf<LevelStartEventArgs> {
public:
    LevelStartEventArgs() = default;

    static LevelStartEventArgs* Create(int level)
    {
        auto* e = AcquireFromPool();
        e->Level = level;
        return e;
    }

    void Clear() override { Level = 0; }

    int Level = 0;
};

}  // namespace Quillborne::App
