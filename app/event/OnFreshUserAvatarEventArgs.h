// The user's avatar picture is fresh. Pooled: made by Create, handed to the event manager by Fire,
// back in the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"
#include "platform/engine/ui/Graphic.h"

#include <memory>
#include <utility>

namespace Quillborne::App {

class OnFreshUserAvatarEventArgs final : public Framework::AppEventArgsOf<OnFreshUserAvatarEventArgs> {
public:
    OnFreshUserAvatarEventArgs() = default;

    static OnFreshUserAvatarEventArgs* Create(std::shared_ptr<Engine::Sprite> avatar)
    {
        auto* e = AcquireFromPool();
        e->Avatar = std::move(avatar);
        return e;
    }

    void Clear() override { Avatar = nullptr; }

    // A reference to the picture; the event keeps it only until it is cleared.
    std::shared_ptr<Engine::Sprite> Avatar = nullptr;
};

}  // namespace Quillborne::App
