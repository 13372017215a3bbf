// The next level should run. Pooled: made by Create, handed to the event manager by Fire, back in
// the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class RunNextLevelEventArgs final : public Framework::AppEventArgsOf<RunNextLevelEventArgs> {
public:
    RunNextLevelEventArgs() = default;

    static RunNextLevelEventArgs* Create() { return AcquireFromPool(); }

    void Clear() override {}
};

}  // namespace Quillborne::App
