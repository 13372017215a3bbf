/*
 * Hands a stored world position to the binding: a new position goes through the base's
 * UpdateBinding, and OnWorldUIBinding then passes it on with both offsets.
 */
#include "ui/world/WorldUIBindPos.h"

#include "platform/engine/ComponentFields.h"

namespace Quillborne::Framework::UI {

void WorldUIBindPos::SetFollowPosition(const Engine::Vector3& value)
{
    m_FollowPosition = value;
    UpdateBinding();
}

void WorldUIBindPos::OnWorldUIBinding()
{
    WorldUIBinding& binding = MakeBinding();
    binding.SceneCamera = WorldCamera;
    binding.Set(m_TargetUI.Get(), m_FollowPosition, m_UIOffset, m_WorldOffset);
}

bool WorldUIBindPos::IsNeedUpdate()
{
    // The view test needs a camera, so without one the answer is no before it runs.
    if (!WorldCamera) return false;
    return IsWorldPositionInView(m_FollowPosition);
}

void WorldUIBindPos::ApplyFields(const nlohmann::json& fields)
{
    WorldUI::ApplyFields(fields);
    Engine::ComponentFields(fields, *this, "WorldUIBindPos").Read("followPosition", m_FollowPosition);
}

}  // namespace Quillborne::Framework::UI
