// A world-anchored element over a moving scene object, optionally clamped to a rectangle.
#pragma once

#include "ui/world/WorldUI.h"

namespace Engine {
class Transform;
}

namespace Quillborne::Framework::UI {

class WorldUIBindTransform : public WorldUI {
public:
    // Null once the object is destroyed.
    Engine::Transform* followTransform() const { return m_FollowObject.Get(); }
    // Binds again.
    void SetFollowTransform(Engine::Transform* value);

    // Nothing without a followed object; the binding takes WorldCamera only when it is made.
    void OnWorldUIBinding() override;
    bool IsNeedUpdate() override;
    // Clears the followed object and the camera, then drops the binding.
    void ClearResetOnDespawn() override;

    // The base references and "followTransform": the path of an object of the template.
    void ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs);

private:
    Engine::ObjectHandle<Engine::Transform> m_FollowObject;
};

}  // namespace Quillborne::Framework::UI
