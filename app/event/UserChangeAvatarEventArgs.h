// The user changed the avatar. Pooled: made by Create, handed to the event manager by Fire, back
// in the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class UserChangeAvatarEventArgs final : public Framework::AppEventArgsOf<UserChangeAvatarEventArgs> {
public:
    UserChangeAvatarEventArgs() = default;

    static UserChangeAvatarEventArgs* Create() { return AcquireFromPool(); }

    void Clear() override {}
};

}  // namespace Quillborne::App
