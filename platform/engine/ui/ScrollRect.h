// A scroll view: a content rectangle moved inside a viewport by drags, scrolls or code. The
// normalized position (0 to 1 per axis, 0 = left and bottom) and the content position are
// one state seen two ways. A content smaller than the viewport counts as the viewport's size,
// grown around its pivot. Clamped and elastic movement keep the content over the viewport
// (the stand-in has no inertia or spring: elastic is clamped); unrestricted lets it go.
// onValueChanged reports the normalized position whenever the content moved: at once for
// moves the scroll view makes, at the frame's late update for moves made by other code.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Signal.h"

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class RectTransform;
class TemplateReferences;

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
    float scrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float value) { m_scrollSensitivity = value; }
    // Stops inertia (the stand-in has none; kept for callers).
    void StopMovement() {}

    Signal<Vector2>& onValueChanged() { return m_onValueChanged; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

    void ApplyFields(const nlohmann::json& fields);
    // "content" and "viewport": paths of objects of the template with a rectangle.
    void ApplyReferences(const nlohmann::json& fields, const TemplateReferences& refs);

protected:
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    // In the viewport's own space.
    Bounds ContentBounds() const;
    Vector2 ClampOffset(const Bounds& content, const Bounds& view) const;
    // Moves the content by a vector of the viewport's space, clamped as the movement type says.
    void MoveContent(Vector2 delta);
    void SetAxis(int axis, float value);
    void ReportIfMoved();
    bool LocalPointer(const PointerEventData& data, Vector2& local) const;

    ObjectHandle<RectTransform> m_content;
    ObjectHandle<RectTransform> m_viewport;
    bool m_horizontal = false;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Clamped;
    float m_scrollSensitivity = 1;
    Signal<Vector2> m_onValueChanged;
    Vector3 m_reportedAt;  // the content's local position last reported
    bool m_dragging = false;
    Vector2 m_dragStart;        // the pointer in viewport space
    Vector3 m_dragContentStart;  // the content's world position
};

}  // namespace Engine
