// The transform's view of the scene tree, read from its scene object.
#include "platform/engine/Transform.h"

#include "platform/engine/SceneObject.h"

namespace Engine {

Transform* Transform::parent() const
{
    SceneObject* above = m_object->Parent();
    return above ? &above->transform() : nullptr;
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
