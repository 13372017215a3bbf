// A repairer left a room. Pooled: made by Create, handed to the event manager by Fire, back in the
// pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class RepairRoomsOutEventArgs final : public Framework::AppEventArgsOf<RepairRoomsOutEventArgs> {
public:
    RepairRoomsOutEventArgs() = default;

    static RepairRoomsOutEventArgs* Create(int repairerID, int roomIndex)
    {
        auto* e = AcquireFromPool();
        e->RepairerID = repairerID;
        e->RoomIndex = roomIndex;
        return e;
    }

    void Clear() override { RepairerID = 0; RoomIndex = 0; }

    int RepairerID = 0;
    int RoomIndex = 0;
};

}  // namespace Quillborne::App
