// A block group starts clearing. Pooled: made by Create, handed to the event manager by Fire, back
// in the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class StartClearBlockGruopEventArgs final : public Framework::AppEventArgsOf<StartClearBlockGruopEventArgs> {
public:
    StartClearBlockGruopEventArgs() = default;

    static StartClearBlockGruopEventArgs* Create(int clearNumber)
    {
        auto* e = AcquireFromPool();
        e->ClearNumber = clearNumber;
        return e;
    }

    void Clear() override { ClearNumber = 0; }

    int ClearNumber = 0;
};

}  // namespace Quillborne::App
