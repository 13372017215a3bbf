// Pointer input as the event system hands it to the components of the object it hit: the
// data of one pointer event and the handler interfaces a component implements to get it.
#pragma once

#include "platform/engine/Math.h"

namespace Engine {

class SceneObject;

struct PointerEventData {
    Vector2 position;       // screen position, pixels from the bottom left
    Vector2 delta;          // movement since the previous event of this pointer
    Vector2 pressPosition;  // where the pointer went down
    Vector2 scrollDelta;
    int pointerId = 0;
    bool dragging = false;
    SceneObject* pointerPress = nullptr;  // the object that took the press, if any
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& data) = 0;
};

}  // namespace Engine
