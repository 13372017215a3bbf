// Bends the text on its object along a curve: every vertex is lifted by the curve's value at
// its place along the rectangle. The curve's last key follows the rectangle's width.
#pragma once

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/MeshModifier.h"

#include <nlohmann/json_fwd.hpp>

namespace Engine {
class RectTransform;
}

namespace Quillborne::Framework::UI {

class CurvedText : public Engine::Component, public Engine::IMeshModifier {
public:
    Engine::AnimationCurve curveForText = Engine::AnimationCurve::Linear(0, 0, 1, 10);
    float curveMultiplier = 1;
    Engine::ObjectHandle<Engine::RectTransform> rectTrans;

    // Moves the curve's last key to the time = the rectangle's width, its value unchanged.
    void OnRectTransformDimensionsChange();
    void ModifyMesh(Engine::VertexHelper& vh) override;

    // "curveMultiplier", and "curveForText" as a list of keys [time, value, inTangent, outTangent].
    void ApplyFields(const nlohmann::json& fields);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void TakeRect();
    void MarkTextDirty();

    float m_width = -1;  // the width the last key was moved to
};

}  // namespace Quillborne::Framework::UI
