// A renderer of a skinned (animated) mesh, as far as the game sets it: whether it casts and
// receives shadows. The stand-in draws nothing.
#pragma once

#include "platform/engine/ui/Renderer.h"

namespace Engine {

class SkinnedMeshRenderer : public Renderer {
public:
    bool castShadows() const { return m_castShadows; }
    void SetCastShadows(bool value) { m_castShadows = value; }
    bool receiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool value) { m_receiveShadows = value; }
    void ApplyFields(const nlohmann::json& fields);

private:
    bool m_castShadows = true;
    bool m_receiveShadows = true;
};

}  // namespace Engine
