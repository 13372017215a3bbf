// An image drawn with the sprite-effects shader: each rebuild of its material (after the
// masking step) swaps the shader of the result for that one. The swap is made on a copy of
// the image's own, so the material it was given, and a stencil copy other images share,
// stay as they are.
#pragma once

#include "platform/engine/ui/MaskableImage.h"

#include <memory>
#include <string_view>

namespace Quillborne::Framework::UI {

class MaterialImage : public Engine::MaskableImage {
public:
    // The name the sprite-effects shader package gives its shader.
    static constexpr std::string_view SpriteEffectsShader = "UI/SpriteEffects";

protected:
    std::shared_ptr<Engine::Material> GetModifiedMaterial(const std::shared_ptr<Engine::Material>& baseMaterial) override;

private:
    std::shared_ptr<Engine::Material> m_effectMaterial;
    bool m_reportedMissing = false;
};

}  // namespace Quillborne::Framework::UI
