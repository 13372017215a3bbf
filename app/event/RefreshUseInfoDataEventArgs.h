// The user's online data changed. Pooled: made by Create, handed to the event manager by Fire,
// back in the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class RefreshUseInfoDataEventArgs final : public Framework::AppEventArgsOf<RefreshUseInfoDataEventArgs> {
public:
    RefreshUseInfoDataEventArgs() = default;

    static RefreshUseInfoDataEventArgs* Create() { return AcquireFromPool(); }

    void Clear() override {}
};

}  // namespace Quillborne::App
