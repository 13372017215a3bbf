// The layout rectangle of a UI object: anchors in its parent's rectangle, a pivot, the size
// beyond the anchored area and the position from the anchors. The anchored position is read
// from the object's local position, so the transform and the rectangle never disagree (a new
// rectangle starts from the position its object has). Changing the anchors, pivot or size
// keeps the anchored position, and the children keep theirs when this rectangle changes.
// A root canvas in a screen mode sizes its own rectangle to the screen.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>

namespace Engine {

class Camera;
class TemplateReferences;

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

    // Screen <-> rectangle maps. `camera` is the event camera of the rectangle's canvas
    // (Canvas::eventCamera()); null means an overlay canvas, whose world space is in pixels.
    // The screen point is taken along the view onto the rectangle's plane; false when the view
    // runs along that plane.
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& world);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);

    void ApplyFields(const nlohmann::json& fields);

private:
    friend class Canvas;
    struct Layout {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
        bool operator==(const Layout&) const = default;
    };
    Layout CurrentLayout() const { return {m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta}; }
    Rect RectFor(const Layout& layout) const;
    // The point of the parent's rectangle the anchored position is measured from.
    Vector2 AnchorReference(const Layout& layout) const;
    // Takes the new layout, keeping this rectangle's anchored position and those of every
    // rectangle below whose parent's rectangle changes with it.
    void Reshape(const Layout& layout);
    // Reshape with one part of the current layout set to value.
    void ReshapePart(Vector2 Layout::*part, Vector2 value);
    // The same around a change made by a root canvas to the screen size it lays out.
    void ReshapeForCanvas(const std::function<void()>& change);

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100, 100};
};

}  // namespace Engine
