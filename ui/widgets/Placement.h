// World placement of UI objects, in the one place the widgets reach it.
#pragma once

#include "platform/engine/Math.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Quillborne::Framework::UI::Placement {

Engine::Vector3 WorldPosition(const Engine::Transform& transform);
void SetWorldPosition(Engine::Transform& transform, const Engine::Vector3& position);
// Under `parent` (null: top level), keeping the object's world position.
void SetParentKeepingWorld(Engine::SceneObject& object, Engine::SceneObject* parent);

}  // namespace Quillborne::Framework::UI::Placement
