// Turns its object about the vertical axis as the pointer drags sideways across a UI object.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {
struct PointerEventData;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class ModelRotate : public Engine::Component {
public:
    float rotateSpeed = 1;      // degrees per pixel of horizontal drag
    Engine::Vector2 mousePos;   // the pointer at the last drag step; (0, 0): none yet

    // A drag starts afresh: its first step only records the pointer, so a new drag never
    // jumps by the distance from where the last one ended.
    void OnBeginDrag(const Engine::PointerEventData& data);
    // Turns by -rotateSpeed degrees per pixel moved right since the last step.
    void OnDrag(const Engine::PointerEventData& data);
};

}  // namespace Quillborne::Framework::UI
