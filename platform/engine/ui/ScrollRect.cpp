// The scroll view: the content's extent against the viewport, moved by drags, scrolls and code.
#include "platform/engine/ui/ScrollRect.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Drags, wheel scrolls and normalized positions all end in MoveContent, which takes a vector in
// the viewport's space and shifts the content's world position. ContentBounds measures the content
// in that space, and ClampOffset tells how far a move has to be pulled back. ReportIfMoved then
// compares the content's local position with the last one reported, so LateUpdate can call it as
// well without reporting a move twice. kSlack is the distance below which a gap counts as
// rounding.
constexpr float kSlack = 0.001f;

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void ScrollRect::SetContent(RectTransform* content)
{
    m_content = ObjectHandle<RectTransform>(content);
    // The starting position counts as already reported, so setting a content raises no event by
    // itself.
    if (content) m_reportedAt = content->sceneObject().transform().localPosition();
}

RectTransform* ScrollRect::viewport() const
{
    if (RectTransform* set = m_viewport.Get()) return set;
    return sceneObject().GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* viewport) { m_viewport = ObjectHandle<RectTransform>(viewport); }

ScrollRect::Bounds ScrollRect::ContentBounds() const
{
    const RectTransform* content = m_content.Get();
    const RectTransform* view = viewport();
    if (!content || !view) return {};
    const Transform& space = view->sceneObject().transform();
    // Starts inside out, so the first corner sets both ends.
    Bounds bounds{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const Vector3& corner : content->GetWorldCorners()) {
        // The corners come in world space, so a rotated or scaled content is measured by the
        // upright box around it in the viewport's space.
        const Vector3 local = space.InverseTransformPoint(corner);
        bounds.min = {std::min(bounds.min.x, local.x), std::min(bounds.min.y, local.y)};
        bounds.max = {std::max(bounds.max.x, local.x), std::max(bounds.max.y, local.y)};
    }
    // A content smaller than the view is taken as the view's size, grown around its pivot.
    const Rect area = view->rect();
    for (int axis = 0; axis < 2; ++axis) {
        // A content 60 wide in a view 100 wide misses 40; with a pivot of 0.25 the minimum moves
        // down by 10 and the maximum up by 30.
        const float missing = At(area.size(), axis) - (At(bounds.max, axis) - At(bounds.min, axis));
        if (missing <= 0) continue;
        const float pivot = At(content->pivot(), axis);
        At(bounds.min, axis) -= missing * pivot;
        At(bounds.max, axis) += missing * (1 - pivot);
    }
    return bounds;
}

Vector2 ScrollRect::ClampOffset(const Bounds& content, const Bounds& view) const
{
    Vector2 offset;
    if (m_movementType == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !m_horizontal : !m_vertical) continue;
        // With a view of 0..100, a content at 20..170 leaves a gap at the minimum and gets -20;
        // one at -80..70 leaves a gap at the maximum and gets 30.
        const float toMin = At(view.min, axis) - At(content.min, axis);
        const float toMax = At(view.max, axis) - At(content.max, axis);
        // One correction is enough: ContentBounds makes the content at least as large as the view,
        // so there cannot be a gap on both sides.
        if (toMin < -kSlack)
            At(offset, axis) = toMin;
        else if (toMax > kSlack)
            At(offset, axis) = toMax;
    }
    return offset;
}

Vector2 ScrollRect::normalizedPosition() const
{
    const RectTransform* view = viewport();
    if (!m_content.Get() || !view) return {};
    const Bounds content = ContentBounds();
    const Rect area = view->rect();
    Vector2 normalized;
    for (int axis = 0; axis < 2; ++axis) {
        // A content at -50..150 in a view of 0..100 has 100 hidden and 50 past the minimum edge,
        // which gives 0.5.
        const float hidden = (At(content.max, axis) - At(content.min, axis)) - At(area.size(), axis);
        const float past = At(area.min(), axis) - At(content.min, axis);
        // With nothing to scroll the division would be by zero or by rounding noise, so the result
        // is 1 when the content starts before the view's minimum edge and 0 otherwise.
        if (hidden <= kSlack)
            At(normalized, axis) = past > kSlack ? 1.0f : 0.0f;
        else
            At(normalized, axis) = past / hidden;
    }
    return normalized;
}

void ScrollRect::MoveContent(Vector2 delta)
{
    RectTransform* content = m_content.Get();
    const RectTransform* view = viewport();
    if (!content || !view) return;
    if (m_movementType != MovementType::Unrestricted) {
        // The clamp judges the place the move would lead to. A content at -50..100 in a view of
        // 0..100, moved by 70, would land at 20..170; the offset of -20 shortens the move to 50.
        Bounds moved = ContentBounds();
        moved.min = moved.min + delta;
        moved.max = moved.max + delta;
        const Rect area = view->rect();
        delta = delta + ClampOffset(moved, {area.min(), area.max()});
    }
    if (delta == Vector2{}) return;
    const Transform& space = view->sceneObject().transform();
    // Taking away the transformed origin drops the viewport's position and leaves the move as a
    // world vector, with rotation and scale applied.
    const Vector3 world = space.TransformPoint({delta.x, delta.y, 0}) - space.TransformPoint({});
    Transform& at = content->sceneObject().transform();
    at.SetPosition(at.position() + world);
}

void ScrollRect::SetAxis(int axis, float value)
{
    const RectTransform* view = viewport();
    // std::clamp lets NaN through, and it would end up in the content's position.
    if (!m_content.Get() || !view || std::isnan(value)) return;
    if (m_movementType != MovementType::Unrestricted) value = std::clamp(value, 0.0f, 1.0f);
    const Bounds content = ContentBounds();
    const Rect area = view->rect();
    const float hidden = (At(content.max, axis) - At(content.min, axis)) - At(area.size(), axis);
    // At 0 the minimum edges meet; at 1 the content lies back by the whole hidden length. A
    // content 200 long in a view of 0..100 with value 0.25 wants its minimum at -25.
    const float wantedMin = At(area.min(), axis) - value * std::max(hidden, 0.0f);
    Vector2 delta;
    At(delta, axis) = wantedMin - At(content.min, axis);
    if (std::fabs(At(delta, axis)) <= kSlack) return;
    // Clamping is off for this one move, since the target is already worked out and MoveContent
    // would otherwise correct the other axis too.
    const MovementType kept = std::exchange(m_movementType, MovementType::Unrestricted);
    MoveContent(delta);
    m_movementType = kept;
}

void ScrollRect::SetNormalizedPosition(Vector2 value)
{
    // Both axes move before the report, so listeners get one call with the final position.
    SetAxis(0, value.x);
    SetAxis(1, value.y);
    ReportIfMoved();
}

void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    SetAxis(0, value);
    ReportIfMoved();
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    SetAxis(1, value);
    ReportIfMoved();
}

void ScrollRect::ReportIfMoved()
{
    const RectTransform* content = m_content.Get();
    if (!content) return;
    // The local position is compared, so moving a parent of the content does not count as
    // scrolling.
    const Vector3 now = content->sceneObject().transform().localPosition();
    if (now == m_reportedAt) return;
    // Stored before the listeners run: one that sets the same position again comes back here and
    // stops at the check above instead of looping.
    m_reportedAt = now;
    m_onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::LateUpdate() { ReportIfMoved(); }

bool ScrollRect::LocalPointer(const PointerEventData& data, Vector2& local) const
{
    const RectTransform* view = viewport();
    return view && RectTransform::ScreenPointToLocalPointInRectangle(*view, data.position, Canvas::EventCameraOf(view->sceneObject()),
                                                                     local);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data)
{
    RectTransform* content = m_content.Get();
    if (!isActiveAndEnabled() || !content || !LocalPointer(data, m_dragStart)) return;
    m_dragContentStart = content->sceneObject().transform().position();
    // Set only once both starting points are known; OnDrag ignores events without it.
    m_dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& data)
{
    RectTransform* content = m_content.Get();
    Vector2 local;
    if (!m_dragging || !isActiveAndEnabled() || !content || !LocalPointer(data, local)) return;
    // Measured from the start of the drag, not from the last event, so a pointer that went 30 past
    // the clamped end must come back those 30 before the content follows.
    Vector2 delta = local - m_dragStart;
    if (!m_horizontal) delta.x = 0;
    if (!m_vertical) delta.y = 0;
    // From where the drag began: back there first, then the whole way, clamped.
    Transform& at = content->sceneObject().transform();
    // Not null here, because LocalPointer succeeded and that needs a viewport.
    const RectTransform* view = viewport();
    const Transform& space = view->sceneObject().transform();
    const Vector3 startInView = space.InverseTransformPoint(m_dragContentStart);
    const Vector3 nowInView = space.InverseTransformPoint(at.position());
    // If the content has moved 20 since the start and the pointer is now 30 away, this moves it by
    // -20 + 30 = 10. Moves made by other code during the drag are undone the same way.
    MoveContent(Vector2{startInView.x - nowInView.x, startInView.y - nowInView.y} + delta);
    ReportIfMoved();
}

void ScrollRect::OnEndDrag(const PointerEventData&) { m_dragging = false; }

void ScrollRect::OnScroll(const PointerEventData& data)
{
    if (!isActiveAndEnabled() || !m_content.Get()) return;
    Vector2 delta = data.scrollDelta;
    // Up on the wheel brings what lies above into view.
    delta.y = -delta.y;
    // A view that scrolls one way takes the stronger of the two deltas: a scroll of (3, 1) is (3,
    // -1) after the flip and becomes (0, 3) here.
    if (m_vertical && !m_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    // The y taken here is already flipped, so a wheel step of (0, 1) becomes (-1, 0) before the
    // sensitivity.
    if (m_horizontal && !m_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    MoveContent(delta * m_scrollSensitivity);
    ReportIfMoved();
}

void ScrollRect::ApplyFields(const nlohmann::json& fields)
{
    const ComponentFields read(fields, *this, "ScrollRect");
    read.Read("horizontal", m_horizontal);
    read.Read("vertical", m_vertical);
    read.Read("movementType", m_movementType,
              {{"Unrestricted", MovementType::Unrestricted},
               {"Elastic", MovementType::Elastic},
               {"Clamped", MovementType::Clamped}});
    read.Read("scrollSensitivity", m_scrollSensitivity);
}

void ScrollRect::ApplyReferences(const nlohmann::json& fields, const TemplateReferences& refs)
{
    if (!fields.is_object()) return;
    // A missing key keeps what was set before.
    if (auto found = fields.find("content"); found != fields.end()) SetContent(refs.Get<RectTransform>(*found));
    if (auto found = fields.find("viewport"); found != fields.end()) SetViewport(refs.Get<RectTransform>(*found));
}

}  // namespace Engine
