// The props want a refresh. Pooled: made by Create, handed to the event manager by Fire, back in
// the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class RefreshPropaEventArgsEventArgs final : public Framework::AppEventArgsOf<RefreshPropaEventArgsEventArgs> {
public:
    RefreshPropaEventArgsEventArgs() = default;

    static RefreshPropaEventArgsEventArgs* Create() { return AcquireFromPool(); }

    void Clear() override {}
};

}  // namespace Quillborne::App
