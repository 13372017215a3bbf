// The layout rectangle of a UI object: anchors in its parent's rectangle, a pivot, the size
// beyond the anchored area and the position from the anchors. It drives the object's local
// position, so the transform and the rectangle never disagree.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <array>

namespace Engine {

class RectTransform : public Component {
public:
    const Vector2& anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 value);
    const Vector2& anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 value);
    const Vector2& pivot() const { return m_pivot; }
    void SetPivot(Vector2 value);
    const Vector2& sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 value);

    // The pivot's offset from the anchor reference point; the 3D form adds the local z.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 value);

    // The rectangle in its own space (origin at the pivot): size = sizeDelta +
    // (anchorMax - anchorMin) * parent size (a parent without a rectangle counts as 0 by 0).
    Rect rect() const;
    // Bottom left, top left, top right, bottom right, in world space through the parent chain.
    std::array<Vector3, 4> GetWorldCorners() const;

    // The rectangle of the parent object, or null.
    RectTransform* parentRect() const;

    void ApplyFields(const nlohmann::json& fields);

private:
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100, 100};
};

}  // namespace Engine
