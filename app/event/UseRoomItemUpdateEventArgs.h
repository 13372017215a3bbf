// A room's items were used. Pooled: made by Create, handed to the event manager by Fire, back in
// the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class UseRoomItemUpdateEventArgs final : public Framework::AppEventArgsOf<UseRoomItemUpdateEventArgs> {
public:
    UseRoomItemUpdateEventArgs() = default;

    static UseRoomItemUpdateEventArgs* Create(int roomIndex)
    {
        auto* e = AcquireFromPool();
        e->RoomIndex = roomIndex;
        return e;
    }

    void Clear() override { RoomIndex = 0; }

    int RoomIndex = 0;
};

}  // namespace Quillborne::App
