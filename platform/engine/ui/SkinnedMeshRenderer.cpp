// Skinned mesh renderer template fields.
#include "platform/engine/ui/SkinnedMeshRenderer.h"

#include "platform/engine/ComponentFields.h"

namespace Engine {

// Reads the shadow flags after the base class has read the sorting fields, which would be skipped
// without the explicit call.
void SkinnedMeshRenderer::ApplyFields(const nlohmann::json& fields)
{
    Renderer::ApplyFields(fields);
    const ComponentFields read(fields, *this, "SkinnedMeshRenderer");
    read.Read("castShadows", m_castShadows);
    read.Read("receiveShadows", m_receiveShadows);
}

}  // namespace Engine
