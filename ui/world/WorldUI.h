// A scene component that keeps a UI element over a point of the game world. It holds the
// settings (cameras, offsets, the clamp rectangle) and, after every frame's updates, has its
// binding place the element: every frame while the point is in view, otherwise only when
// something changed. WorldUIBindPos and WorldUIBindTransform say what the point is.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/world/WorldUIBinding.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace Engine {
class Camera;
class RectTransform;
class TemplateReferences;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class WorldUI : public Engine::Component {
public:
    ~WorldUI() override;

    // The scene camera that sees the followed point. Setting it does not bind again.
    Engine::ObjectHandle<Engine::Camera> WorldCamera;

    bool m_HasEdge = false;
    float m_EdgeMinX = 0;
    float m_EdgeMaxX = 0;
    float m_EdgeMinY = 0;
    float m_EdgeMaxY = 0;

    // The depth of the followed point in front of the camera at the last view test.
    float zPos() const { return m_ViewPos.z; }
    const Engine::Vector3& viewPos() const { return m_ViewPos; }

    // Setting any of these binds again (and so places the element in the next frame).
    const Engine::Vector3& worldOffset() const { return m_WorldOffset; }
    void SetWorldOffset(const Engine::Vector3& value);
    const Engine::Vector3& uiOffset() const { return m_UIOffset; }
    void SetUIOffset(const Engine::Vector3& value);
    Engine::RectTransform* targetUI() const { return m_TargetUI.Get(); }
    void SetTargetUI(Engine::RectTransform* value);

    // Nothing without a target element; otherwise marks the component dirty and binds.
    void UpdateBinding();
    // Marks the component and its binding dirty.
    void SetDirty();
    bool IsDirty() const { return m_IsDirty; }

    // Whether the point is within a fifth of the screen of the camera's view, in front of it.
    // With the camera's object inactive the element is moved to the world origin once (true
    // then; false once it is there).
    bool IsWorldPositionInView(const Engine::Vector3& position);

    // Null until the first binding.
    WorldUIBinding* binding() const { return m_Binding.get(); }

    virtual void OnWorldUIBinding() {}
    virtual bool IsNeedUpdate() { return false; }
    // Before the object returns to a pool: drops the binding and the camera.
    virtual void ClearResetOnDespawn();

    // "worldOffset", "uiOffset" (3D), "hasEdge", "edgeMinX", "edgeMaxX", "edgeMinY", "edgeMaxY".
    void ApplyFields(const nlohmann::json& fields);
    // "worldCamera" and "targetUI": paths of objects of the template with a camera and a rectangle.
    void ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs);

protected:
    void LateUpdate() override;
    WorldUIBinding& MakeBinding();

    Engine::ObjectHandle<Engine::RectTransform> m_TargetUI;
    Engine::Vector3 m_WorldOffset;
    Engine::Vector3 m_UIOffset;
    Engine::Vector3 m_ViewPos;
    // The point and camera of m_ViewPos while it is from this late pass.
    WorldUIBinding::ViewHint m_ViewHint;
    bool m_ViewFresh = false;
    bool m_IsDirty = false;
    std::unique_ptr<WorldUIBinding> m_Binding;
};

}  // namespace Quillborne::Framework::UI
