// The play speeds up by a factor. Pooled: made by Create, handed to the event manager by Fire,
// back in the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class SpeedUpEventArgs final : public Framework::AppEventArgsOf<SpeedUpEventArgs> {
public:
    SpeedUpEventArgs() = default;

    static SpeedUpEventArgs* Create(int mut)
    {
        auto* e = AcquireFromPool();
        e->Mut = mut;
        return e;
    }

    void Clear() override { Mut = 0; }

    int Mut = 0;
};

}  // namespace Quillborne::App
