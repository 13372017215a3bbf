// An invisible graphic: it draws nothing but takes pointer raycasts, so an area without a
// picture can be clicked or dragged.
#pragma once

#include "platform/engine/ui/Graphic.h"

namespace Quillborne::Framework::UI {

class Empty4Raycast : public Engine::Graphic {
public:
    Empty4Raycast() { SetRaycastTarget(true); }

    // No geometry is ever built for it.
    static constexpr bool useLegacyMeshGeneration = false;
    int VertexCount() const { return 0; }
};

}  // namespace Quillborne::Framework::UI
