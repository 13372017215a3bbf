// A music item was unlocked. Pooled: made by Create, handed to the event manager by Fire, back in
// the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class UnlockMusicItemSuccessEventArgs final : public Framework::AppEventArgsOf<UnlockMusicItemSuccessEventArgs> {
public:
    UnlockMusicItemSuccessEventArgs() = default;

    static UnlockMusicItemSuccessEventArgs* Create(int musicItemId)
    {
        auto* e = AcquireFromPool();
        e->MusicItemId = musicItemId;
        return e;
    }

    void Clear() override { MusicItemId = 0; }

    int MusicItemId = 0;
};

}  // namespace Quillborne::App
