// An image that, under a stencil mask, is drawn only outside the mask: a cut-out. Its masking
// step is an ordinary image's with the comparison not-equal instead of equal, so two mask
// levels deep it draws where the stencil is not 3.
#pragma once

#include "platform/engine/ui/MaskableImage.h"

namespace Quillborne::Framework::UI {

class HoleImage : public Engine::MaskableImage {
protected:
    Engine::CompareFunction MaskComparison() const override { return Engine::CompareFunction::NotEqual; }
};

}  // namespace Quillborne::Framework::UI
