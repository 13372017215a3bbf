/*
 * Forwards straight to the engine: both position functions use world space, not local, and
 * SetParent's true flag keeps the object's world placement under its new parent.
 */
#include "ui/widgets/Placement.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace Quillborne::Framework::UI::Placement {

Engine::Vector3 WorldPosition(const Engine::Transform& transform) { return transform.position(); }

void SetWorldPosition(Engine::Transform& transform, const Engine::Vector3& position) { transform.SetPosition(position); }

void SetParentKeepingWorld(Engine::SceneObject& object, Engine::SceneObject* parent) { object.SetParent(parent, true); }

}  // namespace Quillborne::Framework::UI::Placement
