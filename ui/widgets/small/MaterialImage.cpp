/*
 * Takes the material the masking step returns and hands back either that one untouched, when it is
 * null or the shader cannot be found, or a fresh copy with its shader name replaced. The latest
 * copy is kept in a member until the next swap.
 */
#include "ui/widgets/small/MaterialImage.h"

#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/Shader.h"

namespace Quillborne::Framework::UI {

std::shared_ptr<Engine::Material> MaterialImage::GetModifiedMaterial(const std::shared_ptr<Engine::Material>& baseMaterial)
{
    std::shared_ptr<Engine::Material> masked = MaskableImage::GetModifiedMaterial(baseMaterial);
    if (!masked) return masked;
    // Without the shader the image keeps drawing as it would, rather than with no shader at all.
    if (!Engine::Shader::Find(SpriteEffectsShader)) {
        if (!m_reportedMissing) Log::Error("MaterialImage on " + sceneObject().name() + ": the shader " +
                                           std::string(SpriteEffectsShader) + " is not loaded");
        // Rebuilds repeated while the shader is absent log once; finding the shader clears the
        // flag, so a later absence is logged again.
        m_reportedMissing = true;
        return masked;
    }
    m_reportedMissing = false;
    m_effectMaterial = Engine::Material::CopyOf(*masked, masked->name());
    m_effectMaterial->SetShaderName(std::string(SpriteEffectsShader));
    return m_effectMaterial;
}

}  // namespace Quillborne::Framework::UI
