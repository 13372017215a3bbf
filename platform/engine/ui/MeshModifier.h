// A component that reshapes the geometry of the graphic on its object each time the graphic
// rebuilds it (bending, shadows, outlines). The graphic calls every active and enabled
// modifier of its object, in component order, after its own geometry is made.
#pragma once

namespace Engine {

class VertexHelper;

class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;

protected:
    IMeshModifier() = default;
    IMeshModifier(const IMeshModifier&) = default;
    IMeshModifier& operator=(const IMeshModifier&) = default;
};

}  // namespace Engine
