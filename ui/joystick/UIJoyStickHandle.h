// The direction callback of the on-screen joysticks: one vector (x, 0, z) no longer than 1.
// The game code assigns it; an empty one means nothing is reported.
#pragma once

#include "platform/engine/Math.h"

#include <functional>

namespace Quillborne::Framework::UI {

using UIJoyStickHandle = std::function<void(const Engine::Vector3& dir)>;

}  // namespace Quillborne::Framework::UI
