// The projection of a followed point onto the UI and the placement of its element.
#include "ui/world/WorldUIBinding.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/windows/UIManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace Quillborne::Framework::UI {

namespace {

bool IsFinite(const Engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The lower bound wins when the bounds are crossed: Clamp(5, 10, 0) takes min(0, 5) = 0, then
// max(10, 0) = 10.
float Clamp(float value, float low, float high) { return std::max(low, std::min(high, value)); }

// Looked up on each call, so no camera pointer is kept between frames. During Update the exception
// ends in the log; from ScenePosition2UIPosition it reaches the caller.
const Engine::Camera& UICamera()
{
    const Engine::Camera* camera = UIManager::GetCamera();
    if (camera == nullptr) throw QuillborneFrameworkException("WorldUIBinding: the UI manager has no UI camera.");
    return *camera;
}

}  // namespace

void WorldUIBinding::Set(Engine::RectTransform* ui, const Engine::Vector3& position, const Engine::Vector3& uiOffset,
                         const Engine::Vector3& worldOffset)
{
    // The mode drops to None before the arguments are checked, so a rejected call also ends the
    // previous following.
    m_BindMode = BindMode::None;
    if (ui == nullptr) return;
    m_TargetUI = Engine::ObjectHandle<Engine::RectTransform>(ui);
    m_TargetObject = {};
    m_TargetPosition = position;
    m_UIOffset = uiOffset;
    m_WorldOffset = worldOffset;
    // A rectangle left from an earlier transform binding must not clamp a position binding.
    m_HasEdge = false;
    // Forces the next placement: a new element or offset would go unnoticed if the projected point
    // still equalled m_OldPos.
    m_IsDirty = true;
    m_BindMode = BindMode::Position;
}

void WorldUIBinding::Set(Engine::RectTransform* ui, Engine::Transform* worldObj, const Engine::Vector3& uiOffset,
                         const Engine::Vector3& worldOffset, bool edge, float minX, float maxX, float minY, float MaxY)
{
    m_BindMode = BindMode::None;
    if (ui == nullptr || worldObj == nullptr) return;
    m_TargetUI = Engine::ObjectHandle<Engine::RectTransform>(ui);
    m_TargetObject = Engine::ObjectHandle<Engine::Transform>(worldObj);
    m_UIOffset = uiOffset;
    m_WorldOffset = worldOffset;
    m_HasEdge = edge;
    m_EdgeMinX = minX;
    m_EdgeMaxX = maxX;
    m_EdgeMinY = minY;
    m_EdgeMaxY = MaxY;
    m_IsDirty = true;
    m_BindMode = BindMode::Transform;
}

void WorldUIBinding::SetWorldOffset(const Engine::Vector3& value)
{
    m_WorldOffset = value;
    m_IsDirty = true;
}

void WorldUIBinding::SetUIOffset(const Engine::Vector3& value)
{
    m_UIOffset = value;
    // The offset is added after the comparison with m_OldPos, so without the flag a new offset
    // over a still point would not show.
    m_IsDirty = true;
}

// Leaves `point` unwritten when it returns false, so callers must test the result first.
bool WorldUIBinding::FollowedPoint(Engine::Vector3& point) const
{
    switch (m_BindMode) {
    case BindMode::None:
        return false;
    case BindMode::Position:
        point = m_TargetPosition + m_WorldOffset;
        return true;
    case BindMode::Transform:
        // A destroyed followed object stops its element where it was last placed: falling
        // back to the stored position would throw it to the origin.
        if (const Engine::Transform* followed = m_TargetObject.Get()) {
            point = followed->position() + m_WorldOffset;
            return true;
        }
        return false;
    }
    return false;
}

bool WorldUIBinding::MoveToWorldOrigin(Engine::RectTransform* ui)
{
    if (ui == nullptr) return false;
    Engine::Transform& moved = ui->sceneObject().transform();
    if (moved.position() == Engine::Vector3{}) return false;
    moved.SetPosition({});
    return true;
}

void WorldUIBinding::Update() { UpdateWith(nullptr); }

void WorldUIBinding::Update(const ViewHint& hint) { UpdateWith(&hint); }

void WorldUIBinding::UpdateWith(const ViewHint* hint)
{
    const Engine::Camera* scene = SceneCamera.Get();
    if (scene == nullptr) return;
    Engine::RectTransform* ui = m_TargetUI.Get();
    // Tested before the followed point, so the element goes to the origin even when the mode is
    // None or the followed object is gone.
    if (!scene->sceneObject().activeInHierarchy()) {
        (void)MoveToWorldOrigin(ui);
        return;
    }
    Engine::Vector3 point;
    if (ui == nullptr || !FollowedPoint(point)) return;
    try {
        Place(*scene, point, hint);
    } catch (const std::exception& e) {
        Log::Error(std::string("WorldUIBinding.Update ") + ui->sceneObject().name() + ": " + e.what());
    }
}

void WorldUIBinding::Place(const Engine::Camera& scene, const Engine::Vector3& point, const ViewHint* hint)
{
    // The hint must match the point with the world offset already added. For a position (1, 0, 0)
    // and an offset (0, 2, 0) the point is (1, 2, 0), so a hint for (1, 0, 0) is passed over and
    // the point is projected again.
    const bool known = hint != nullptr && hint->camera == &scene && hint->point == point;
    const Engine::Vector3 view = known ? hint->view : scene.WorldToViewportPoint(point);
    if (!IsFinite(view))
        throw QuillborneFrameworkException("WorldUIBinding: the followed point has no finite view position.");
    // Behind the camera a projection comes out mirrored through the centre of the screen: the
    // element keeps its last placement (it is not hidden: showing it is its owner's business),
    // and a pending change waits until the point is in front again.
    if (view.z <= 0) return;
    const Engine::Vector3 placed = UICamera().ViewportToWorldPoint(view);
    if (!IsFinite(placed)) throw QuillborneFrameworkException("WorldUIBinding: the UI position is not finite.");
    // m_OldPos holds the UI camera's raw result, before the z reset, the offset and the clamp. An
    // element moved by other code is therefore not put back while its point stays still and
    // nothing is dirty.
    if (!m_IsDirty && placed == m_OldPos) return;
    // Cleared only after both projections gave finite results, so a change survives a failed
    // projection or a point behind the camera and is applied later.
    m_IsDirty = false;
    m_OldPos = placed;
    Engine::RectTransform& ui = *m_TargetUI.Get();
    Engine::Transform& moved = ui.sceneObject().transform();
    // Setting the world position first lets the transform work out the local one under its parent.
    // The depth is then flattened and the offset added: local (120, 40, 8) with offset (0, 30, 0)
    // ends at (120, 70, 0), so the final local z is the offset's own z.
    moved.SetPosition(placed);
    Engine::Vector3 local = moved.localPosition();
    local.z = 0;
    moved.SetLocalPosition(local + m_UIOffset);
    // Clamping comes last, so the UI offset cannot push the element out of the rectangle. With x
    // limited to -800..800, an anchored x of 950 becomes 800, while 300 stays and causes no write.
    if (m_HasEdge && m_BindMode == BindMode::Transform) {
        const Engine::Vector2 at = ui.anchoredPosition();
        const Engine::Vector2 kept{Clamp(at.x, m_EdgeMinX, m_EdgeMaxX), Clamp(at.y, m_EdgeMinY, m_EdgeMaxY)};
        if (kept != at) ui.SetAnchoredPosition(kept);
    }
}

// Takes the position as given, without adding m_WorldOffset, and makes no depth test: a point
// behind the scene camera can still yield a result here, where Place would leave the element
// alone.
Engine::Vector3 WorldUIBinding::ScenePosition2UIPosition(const Engine::Vector3& scenePosition) const
{
    const Engine::Camera* scene = SceneCamera.Get();
    if (scene == nullptr) throw QuillborneFrameworkException("WorldUIBinding: no scene camera is set.");
    const Engine::Vector3 view = scene->WorldToViewportPoint(scenePosition);
    const Engine::Vector3 placed = UICamera().ViewportToWorldPoint(view);
    if (!IsFinite(placed)) throw QuillborneFrameworkException("WorldUIBinding: the UI position is not finite.");
    return placed;
}

Engine::Vector3 WorldUIBinding::ScenePosition2UIPosition(const Engine::Vector3& scenePosition,
                                                         const Engine::Vector3& uiOffset) const
{
    const Engine::RectTransform* ui = m_TargetUI.Get();
    if (ui == nullptr) throw QuillborneFrameworkException("WorldUIBinding: no UI element is set.");
    const Engine::Vector3 placed = ScenePosition2UIPosition(scenePosition);
    const Engine::Transform* parent = ui->sceneObject().transform().parent();
    // Without a parent, local and world space are the same, so the position is used directly.
    Engine::Vector3 local = parent == nullptr ? placed : parent->InverseTransformPoint(placed);
    local.z = 0;
    // Adds the caller's offset, not m_UIOffset, and applies no edge clamp, so for a clamped
    // element the result can differ from where Place puts it.
    return local + uiOffset;
}

}  // namespace Quillborne::Framework::UI
