// The player's money changed. Pooled: made by Create, handed to the event manager by Fire, back in
// the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class MoneyChangedEventArgs final : public Framework::AppEventArgsOf<MoneyChangedEventArgs> {
public:
    MoneyChangedEventArgs() = default;

    static MoneyChangedEventArgs* Create(int num)
    {
        auto* e = AcquireFromPool();
        e->Num = num;
        return e;
    }

    void Clear() override { Num = 0; }

    int Num = 0;
};

}  // namespace Quillborne::App
