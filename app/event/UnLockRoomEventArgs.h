// A room was unlocked. Pooled: made by Create, handed to the event manager by Fire, back in the
// pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class UnLockRoomEventArgs final : public Framework::AppEventArgsOf<UnLockRoomEventArgs> {
public:
    UnLockRoomEventArgs() = default;

    static UnLockRoomEventArgs* Create(int roomIndex)
    {
        auto* e = AcquireFromPool();
        e->RoomIndex = roomIndex;
        return e;
    }

    void Clear() override { RoomIndex = 0; }

    int RoomIndex = 0;
};

}  // namespace Quillborne::App
