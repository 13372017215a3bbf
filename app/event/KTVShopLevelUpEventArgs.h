// The shop went up a level. Pooled: made by Create, handed to the event manager by Fire, back in
// the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class KTVShopLevelUpEventArgs final : public Framework::AppEventArgsOf<KTVShopLevelUpEventArgs> {
public:
    KTVShopLevelUpEventArgs() = default;

    static KTVShopLevelUpEventArgs* Create(int currentLv)
    {
        auto* e = AcquireFromPool();
        e->CurrentLv = currentLv;
        return e;
    }

    void Clear() override { CurrentLv = 0; }

    int CurrentLv = 0;
};

}  // namespace Quillborne::App
