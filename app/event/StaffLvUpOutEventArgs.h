// A staff member went up a level. Pooled: made by Create, handed to the event manager by Fire,
// back in the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class StaffLvUpOutEventArgs final : public Framework::AppEventArgsOf<StaffLvUpOutEventArgs> {
public:
    StaffLvUpOutEventArgs() = default;

    static StaffLvUpOutEventArgs* Create(int staffID)
    {
        auto* e = AcquireFromPool();
        e->StaffID = staffID;
        return e;
    }

    void Clear() override { StaffID = 0; }

    int StaffID = 0;
};

}  // namespace Quillborne::App
