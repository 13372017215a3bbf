// A scroll view: a content rectangle moved inside a viewport by drags, scrolls or code. The
// normalized position (0 to 1 per axis, 0 = left and bottom) and the content position are
// one state seen two ways.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Signal.h"

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class RectTransform;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return m_content.Get(); }
    void SetContent(RectTransform* content);
    // The viewport, or the scroll view's own rectangle when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);
    bool horizontal() const { return m_horizontal; }
    void SetHorizontal(bool value) { m_horizontal = value; }
    bool vertical() const { return m_vertical; }
    void SetVertical(bool value) { m_vertical = value; }
    MovementType movementType() const { return m_movementType; }
    void SetMovementType(MovementType value) { m_movementType = value; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);  // moves the content; reports a change
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    // Stops inertia (the stand-in has none; kept for callers).
    void StopMovement() {}

    Signal<Vector2>& onValueChanged() { return m_onValueChanged; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

    void ApplyFields(const nlohmann::json& fields);

private:
    ObjectHandle<RectTransform> m_content;
    ObjectHandle<RectTransform> m_viewport;
    bool m_horizontal = false;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Clamped;
    Signal<Vector2> m_onValueChanged;
};

}  // namespace Engine
