// The transform's view of the scene tree, read from its scene object.
#include "platform/engine/Transform.h"

#include "platform/engine/SceneObject.h"

namespace Engine {

Transform* Transform::parent() const
{
    // Looked up on each call, so moving the object in the tree needs no update here.
    SceneObject* above = m_object->Parent();
    return above ? &above->transform() : nullptr;
}

namespace {

// Undoes a scale factor; a zero factor maps to zero rather than to infinity.
float Unscale(float value, float scale) { return scale == 0 ? 0 : value / scale; }

// Works per axis: (6, 4, 5) by (2, 0, 1) gives (3, 0, 5).
Vector3 Unscale(const Vector3& v, const Vector3& s) { return {Unscale(v.x, s.x), Unscale(v.y, s.y), Unscale(v.z, s.z)}; }

}  // namespace

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    Vector3 point = local;
    // Climbs from this transform to the root, at each level scaling, then rotating, then moving.
    // Without rotations, x = 1 under scale 2 and position 3 becomes 5; a parent with scale 2 and
    // position 10 makes it 20.
    for (const Transform* at = this; at; at = at->parent())
        point = at->m_localRotation * Vector3::Scale(point, at->m_localScale) + at->m_localPosition;
    return point;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    const Transform* above = parent();
    // The recursion undoes the outermost ancestor first, then each level in reverse order:
    // position, rotation, scale. The x = 20 above goes back to 5, then to 1.
    const Vector3 inParent = above ? above->InverseTransformPoint(world) : world;
    return Unscale(Quaternion::Inverse(m_localRotation) * (inParent - m_localPosition), m_localScale);
}

Vector3 Transform::position() const
{
    const Transform* above = parent();
    // Starts at the parent because an object's own rotation and scale do not move its origin.
    return above ? above->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const Vector3& world)
{
    const Transform* above = parent();
    // An axis on which an ancestor's scale is zero gets no offset from that ancestor, so
    // position() may not return the point that was set.
    m_localPosition = above ? above->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const
{
    Quaternion world = m_localRotation;
    // Ancestors multiply from the left, since the rightmost rotation is applied first.
    for (const Transform* at = parent(); at; at = at->parent()) world = at->m_localRotation * world;
    return world;
}

void Transform::SetRotation(const Quaternion& world)
{
    const Transform* above = parent();
    // Chosen so that the parent's world rotation times the local one gives `world` back.
    m_localRotation = above ? Quaternion::Inverse(above->rotation()) * world : world;
}

Vector3 Transform::lossyScale() const
{
    Vector3 scale = m_localScale;
    for (const Transform* at = parent(); at; at = at->parent()) scale = Vector3::Scale(scale, at->m_localScale);
    return scale;
}

std::uint32_t Transform::TrackingIndex() const { return m_object->TrackingIndex(); }
std::uint32_t Transform::TrackingGeneration() const { return m_object->TrackingGeneration(); }

int Transform::childCount() const { return m_object->ChildCount(); }

Transform* Transform::GetChild(int index) const
{
    SceneObject* child = m_object->GetChild(index);
    return child ? &child->transform() : nullptr;
}

}  // namespace Engine
