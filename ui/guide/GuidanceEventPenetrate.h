// The input filter of a spotlight overlay: the overlay takes every press except those inside
// its target's rectangle, which pass to what lies below. It installs itself as the raycast
// filter of the graphic on its object.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class GuidanceEventPenetrate : public Engine::Component {
public:
    // The hole's target; a target that has gone counts as none.
    Engine::ObjectHandle<Engine::RectTransform> mTagrget;

    void SetTarget(Engine::RectTransform* target);
    // True (the overlay takes the press) without a target or outside its rectangle; false inside.
    bool IsRaycastLocationValid(Engine::Vector2 screenPoint, const Engine::Camera* eventCamera) const;

protected:
    void Awake() override { Install(); }
    void OnEnable() override { Install(); }
    void OnDestroy() override;

private:
    void Install();
};

}  // namespace Quillborne::Framework::UI
