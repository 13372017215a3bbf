// The hooks through which the hot-update game code takes part in the frame and in shutdown.
#pragma once

#include <functional>

namespace Quillborne::Framework::Hotfix {

class IHotfixManager {
public:
    // Scaled and unscaled frame time in seconds.
    using UpdateAction = std::function<void(float elapseSeconds, float realElapseSeconds)>;
    using OnDestroyAction = std::function<void()>;

    virtual ~IHotfixManager() = default;

    // Each replaces the action set before; an empty action clears it.
    virtual void SetHotfixUpdateAction(UpdateAction action) = 0;
    virtual void SetHotfixOnDestroyAction(OnDestroyAction action) = 0;
};

}  // namespace Quillborne::Framework::Hotfix
