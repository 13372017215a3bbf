// Places one UI element over a point of the game world: the point goes through the scene
// camera to the viewport and back out through the UI camera, and the element is moved there.
// The last placed position is kept, so an element whose point has not moved is not touched.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"

#include <cstdint>

namespace Engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class WorldUIBinding {
public:
    // Moves the element to the world origin unless it is there already; whether it moved.
    static bool MoveToWorldOrigin(Engine::RectTransform* ui);

    enum class BindMode : std::int32_t { None = 0, Position = 1, Transform = 2 };

    // The camera that sees the followed point; nothing is placed without it.
    Engine::ObjectHandle<Engine::Camera> SceneCamera;

    // Follows a fixed world position; never clamped. Without a UI element only the mode
    // changes (to None).
    void Set(Engine::RectTransform* ui, const Engine::Vector3& position, const Engine::Vector3& uiOffset,
             const Engine::Vector3& worldOffset);
    // Follows a scene object; with `edge` the element's anchored position is kept inside
    // minX..maxX, minY..MaxY. Without a UI element or an object only the mode changes.
    void Set(Engine::RectTransform* ui, Engine::Transform* worldObj, const Engine::Vector3& uiOffset,
             const Engine::Vector3& worldOffset, bool edge, float minX, float maxX, float minY, float MaxY);

    // Places the element now (or leaves it where it is when nothing changed). Never throws:
    // a failure is logged and the element keeps its last position.
    void Update();

    // What a view test of this frame already found: `camera` saw `point` at `view`. A
    // placement of the same point through the same camera takes it instead of projecting
    // again (the camera has not moved in between: both run in one late pass).
    struct ViewHint {
        const Engine::Camera* camera = nullptr;
        Engine::Vector3 point;
        Engine::Vector3 view;
    };
    void Update(const ViewHint& hint);

    const Engine::Vector3& worldOffset() const { return m_WorldOffset; }
    void SetWorldOffset(const Engine::Vector3& value);
    const Engine::Vector3& uiOffset() const { return m_UIOffset; }
    void SetUIOffset(const Engine::Vector3& value);
    void SetDirty() { m_IsDirty = true; }
    bool IsDirty() const { return m_IsDirty; }
    BindMode bindMode() const { return m_BindMode; }

    // The world position of the UI camera over the scene point (same viewport x, y and
    // depth). Throws the framework exception without a scene camera or a UI camera, or when
    // the projection is not a finite point.
    Engine::Vector3 ScenePosition2UIPosition(const Engine::Vector3& scenePosition) const;
    // The local position the element takes for the scene point: the UI position in its
    // parent's space, local z 0, plus `uiOffset`. Throws as the form above, and without a UI element.
    Engine::Vector3 ScenePosition2UIPosition(const Engine::Vector3& scenePosition,
                                             const Engine::Vector3& uiOffset) const;

private:
    // The followed point in its viewport; false when there is none to place (mode None, a
    // followed object that is gone).
    bool FollowedPoint(Engine::Vector3& point) const;
    void UpdateWith(const ViewHint* hint);
    void Place(const Engine::Camera& scene, const Engine::Vector3& point, const ViewHint* hint);

    Engine::ObjectHandle<Engine::RectTransform> m_TargetUI;
    Engine::ObjectHandle<Engine::Transform> m_TargetObject;
    Engine::Vector3 m_TargetPosition;
    Engine::Vector3 m_WorldOffset;
    Engine::Vector3 m_UIOffset;
    Engine::Vector3 m_OldPos;
    bool m_IsDirty = false;
    BindMode m_BindMode = BindMode::None;
    bool m_HasEdge = false;
    float m_EdgeMinX = 0;
    float m_EdgeMaxX = 0;
    float m_EdgeMinY = 0;
    float m_EdgeMaxY = 0;
};

}  // namespace Quillborne::Framework::UI
