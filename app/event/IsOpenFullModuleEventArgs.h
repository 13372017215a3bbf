// The remote full-module switch was received and stored in the online user state. Pooled: made by
// Create, handed to the event manager by Fire, back in the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class IsOpenFullModuleEventArgs final : public Framework::AppEventArgsOf<IsOpenFullModuleEventArgs> {
public:
    IsOpenFullModuleEventArgs() = default;

    static IsOpenFullModuleEventArgs* Create() { return AcquireFromPool(); }

    void Clear() override {}
};

}  // namespace Quillborne::App
