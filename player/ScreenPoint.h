// Where the player's injected clicks land: the screen point of a control's middle, through the
// camera its canvas is seen through (an overlay canvas's world space is in pixels).
#pragma once

#include "platform/engine/Math.h"

namespace Engine {
class RectTransform;
}

namespace Quillborne::Player {

Engine::Vector2 ScreenMiddleOf(const Engine::RectTransform& rect);

}  // namespace Quillborne::Player
