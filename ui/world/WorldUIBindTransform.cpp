/*
 * Follows a scene object through a handle, so once the object is destroyed both the binding step
 * and the view test stop early. Setting the object, directly or from a template, ends in
 * UpdateBinding.
 */
#include "ui/world/WorldUIBindTransform.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/SceneObjectTemplate.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

void WorldUIBindTransform::SetFollowTransform(Engine::Transform* value)
{
    m_FollowObject = Engine::ObjectHandle<Engine::Transform>(value);
    UpdateBinding();
}

void WorldUIBindTransform::OnWorldUIBinding()
{
    Engine::Transform* followed = m_FollowObject.Get();
    if (followed == nullptr) return;
    const bool made = binding() == nullptr;
    WorldUIBinding& bound = MakeBinding();
    if (made) bound.SceneCamera = WorldCamera;
    bound.Set(m_TargetUI.Get(), followed, m_UIOffset, m_WorldOffset, m_HasEdge, m_EdgeMinX, m_EdgeMaxX, m_EdgeMinY,
              m_EdgeMaxY);
}

bool WorldUIBindTransform::IsNeedUpdate()
{
    const Engine::Transform* followed = m_FollowObject.Get();
    if (followed == nullptr) return false;
    return IsWorldPositionInView(followed->position());
}

void WorldUIBindTransform::ClearResetOnDespawn()
{
    m_FollowObject = {};
    WorldCamera = {};
    // The followed object is already cleared here, so OnWorldUIBinding returns before MakeBinding
    // and no new binding appears ahead of the reset.
    UpdateBinding();
    m_Binding.reset();
}

void WorldUIBindTransform::ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs)
{
    // The base goes first so that WorldCamera is set before SetFollowTransform can make the
    // binding, which copies the camera only then.
    WorldUI::ApplyReferences(fields, refs);
    if (!fields.is_object()) return;
    // A missing key keeps the current object; a key that resolves to no object clears it.
    if (auto found = fields.find("followTransform"); found != fields.end()) {
        Engine::SceneObject* object = refs.Object(*found);
        SetFollowTransform(object == nullptr ? nullptr : &object->transform());
    }
}

}  // namespace Quillborne::Framework::UI
