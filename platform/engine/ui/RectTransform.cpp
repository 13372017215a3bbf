// The layout rectangle: its size from the parent's, the anchored position read from and written
// to the local position, and the maps between the screen and the rectangle.
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"

#include <cmath>
#include <vector>

namespace Engine {

namespace {

// What a change of a rectangle must put back: each rectangle below and its anchored position.
using Kept = std::vector<std::pair<ObjectHandle<Component>, Vector2>>;

// Must run before the change, because anchoredPosition() is worked out from the parent's current
// rectangle. Parents are recorded ahead of their children.
void KeepBelow(const SceneObject& object, Kept& kept)
{
    for (int i = 0; i < object.ChildCount(); ++i) {
        const SceneObject* child = object.GetChild(i);
        // A child without a rectangle shields its own children from this one's changes.
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        kept.emplace_back(rect, rect->anchoredPosition());
        KeepBelow(*child, kept);
    }
}

// Turns each kept anchored position back into a local position against the new parent rectangle. A
// handle that no longer yields an object is skipped.
void PutBack(const Kept& kept)
{
    // Sizes do not depend on positions, so every rectangle already has its final size.
    for (const auto& [handle, anchored] : kept)
        if (auto* rect = static_cast<RectTransform*>(handle.Get())) rect->SetAnchoredPosition(anchored);
}

}  // namespace

RectTransform* RectTransform::parentRect() const
{
    const SceneObject* parent = sceneObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// Takes the layout as an argument so that Reshape can compare the rectangles of the old and new
// layouts before storing anything.
Rect RectTransform::RectFor(const Layout& layout) const
{
    Vector2 size;
    const Canvas* canvas = sceneObject().GetComponent<Canvas>();
    // A canvas that drives its rectangle takes the screen size; anchors and sizeDelta are then
    // ignored, and just the pivot still counts.
    if (canvas && canvas->DrivesItsRect()) {
        size = canvas->ScreenRectSize();
    } else {
        const RectTransform* parent = parentRect();
        const Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
        // With anchors at 0.25 and 0.75, a parent 200 wide and sizeDelta 10, the width is 10 + 0.5
        // * 200 = 110. Without a parent rectangle the size is sizeDelta alone.
        size = layout.sizeDelta + Vector2::Scale(layout.anchorMax - layout.anchorMin, parentSize);
    }
    // The pivot is the origin: width 100 with pivot 0.5 starts at x = -50.
    return {-layout.pivot.x * size.x, -layout.pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const { return RectFor(CurrentLayout()); }

Vector2 RectTransform::AnchorReference(const Layout& layout) const
{
    const RectTransform* parent = parentRect();
    // Without a parent rectangle the reference is the origin, so anchored and local positions are
    // equal.
    if (!parent) return {};
    const Rect area = parent->rect();
    // The pivot picks the point between the two anchors. For anchors 0 and 1, pivot 0.25 and a
    // parent spanning -100 to 100, the reference is -100 + 200 * 0.25 = -50.
    const Vector2 anchor = layout.anchorMin + Vector2::Scale(layout.anchorMax - layout.anchorMin, layout.pivot);
    return area.min() + Vector2::Scale(area.size(), anchor);
}

Vector2 RectTransform::anchoredPosition() const
{
    const Vector3& local = sceneObject().transform().localPosition();
    // Nothing stores the anchored position: a local x of -20 against a reference of -50 reads as
    // 30.
    return Vector2{local.x, local.y} - AnchorReference(CurrentLayout());
}

void RectTransform::SetAnchoredPosition(Vector2 value)
{
    Transform& at = sceneObject().transform();
    const Vector2 local = AnchorReference(CurrentLayout()) + value;
    // Depth is carried over; SetAnchoredPosition3D is the variant that replaces it.
    at.SetLocalPosition({local.x, local.y, at.localPosition().z});
}

Vector3 RectTransform::anchoredPosition3D() const
{
    const Vector2 anchored = anchoredPosition();
    return {anchored.x, anchored.y, sceneObject().transform().localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 value)
{
    Transform& at = sceneObject().transform();
    const Vector2 local = AnchorReference(CurrentLayout()) + Vector2{value.x, value.y};
    at.SetLocalPosition({local.x, local.y, value.z});
}

void RectTransform::Reshape(const Layout& layout)
{
    const Layout before = CurrentLayout();
    if (layout == before) return;
    // Read before the members change, since new anchors or a new pivot move the reference point it
    // is measured from.
    const Vector2 anchored = anchoredPosition();
    Kept kept;
    // Compares whole rectangles, not just sizes: a new pivot shifts the parent's minimum corner,
    // and with it the children's reference points. When the rectangle stays the same, the
    // rectangles below need no correction.
    if (RectFor(layout) != RectFor(before)) KeepBelow(sceneObject(), kept);
    m_anchorMin = layout.anchorMin;
    m_anchorMax = layout.anchorMax;
    m_pivot = layout.pivot;
    m_sizeDelta = layout.sizeDelta;
    // Keeps the anchored position across the change, which means the local position may move.
    SetAnchoredPosition(anchored);
    PutBack(kept);
}

// The change runs between recording and restoring, so the rectangles below keep their anchored
// positions whatever it does to this one's size. This object's own position is not restored.
void RectTransform::ReshapeForCanvas(const std::function<void()>& change)
{
    Kept kept;
    KeepBelow(sceneObject(), kept);
    change();
    PutBack(kept);
}

void RectTransform::ReshapePart(Vector2 Layout::*part, Vector2 value)
{
    Layout layout = CurrentLayout();
    layout.*part = value;
    Reshape(layout);
}

void RectTransform::SetAnchorMin(Vector2 value) { ReshapePart(&Layout::anchorMin, value); }

void RectTransform::SetAnchorMax(Vector2 value) { ReshapePart(&Layout::anchorMax, value); }

void RectTransform::SetPivot(Vector2 value) { ReshapePart(&Layout::pivot, value); }

void RectTransform::SetSizeDelta(Vector2 value) { ReshapePart(&Layout::sizeDelta, value); }

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    const Rect area = rect();
    const Transform& at = sceneObject().transform();
    // Starts at the corner of lowest x and y, goes up the same side, across, and back down.
    return {at.TransformPoint({area.x, area.y, 0}), at.TransformPoint({area.x, area.yMax(), 0}),
            at.TransformPoint({area.xMax(), area.yMax(), 0}), at.TransformPoint({area.xMax(), area.y, 0})};
}

// ---- Screen maps ----

Vector2 RectTransform::WorldToScreenPoint(const Camera* camera, const Vector3& world)
{
    // Without a camera, world x and y are themselves the screen coordinates.
    if (!camera) return {world.x, world.y};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

bool RectTransform::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                       const Camera* camera, Vector3& world)
{
    // A line through the screen point along the view, met with the rectangle's plane.
    Vector3 origin{screenPoint.x, screenPoint.y, 0};
    Vector3 direction{0, 0, 1};
    if (camera) {
        // Through the points at depths 0 and 1: parallel to the view for an orthographic
        // camera, out of the eye for a perspective one.
        origin = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        direction = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1}) - origin;
    }
    const Transform& at = rect.sceneObject().transform();
    const Vector3 normal = at.rotation() * Vector3{0, 0, 1};
    const float along = Vector3::Dot(direction, normal);
    // The line runs almost parallel to the plane, so there is no usable meeting point; world is
    // left as it was.
    if (std::fabs(along) < 1e-6f) return false;
    // Solves for the step along the line that lands on the plane. Without a camera and with an
    // unrotated rectangle at z = 5, along is 1 and the distance is 5. A negative distance is
    // accepted, so the meeting point may lie behind the origin.
    const float distance = Vector3::Dot(at.position() - origin, normal) / along;
    world = origin + direction * distance;
    return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                       const Camera* camera, Vector2& local)
{
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 point = rect.sceneObject().transform().InverseTransformPoint(world);
    // Measured from the pivot, the same origin rect() uses, so RectangleContainsScreenPoint can
    // compare the two directly.
    local = {point.x, point.y};
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera)
{
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

void RectTransform::ApplyFields(const nlohmann::json& fields)
{
    const ComponentFields read(fields, *this, "RectTransform");
    // Starting from the current layout lets absent fields keep their values, and one Reshape
    // applies all four parts together.
    Layout layout = CurrentLayout();
    read.Read("anchorMin", layout.anchorMin);
    read.Read("anchorMax", layout.anchorMax);
    read.Read("pivot", layout.pivot);
    read.Read("sizeDelta", layout.sizeDelta);
    Reshape(layout);
    Vector2 anchored;
    // Applied last, so that the value is measured against the new anchors and pivot; without the
    // field, Reshape has already kept the old anchored position.
    if (read.Read("anchoredPosition", anchored)) SetAnchoredPosition(anchored);
}

}  // namespace Engine
