// The transform's view of the scene tree, read from its scene object.
#include "platform/engine/Transform.h"

#include "platform/engine/SceneObject.h"

namespace Engine {

Transform* Transform::parent() const
{
    SceneObject* above = m_object->Parent();
    return above ? &above->transform() : nullptr;
}

std::weak_ptr<const void> Transform::AliveToken() const { return m_object->AliveToken(); }

int Transform::childCount() const { return m_object->ChildCount(); }

Transform* Transform::GetChild(int index) const
{
    SceneObject* child = m_object->GetChild(index);
    return child ? &child->transform() : nullptr;
}

}  // namespace Engine
