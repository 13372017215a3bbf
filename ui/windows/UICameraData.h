// One UI camera of the UI root: its key, its hierarchy, camera and canvas, and the five layer
// nodes windows are parented under. The parts are weak handles: one destroyed reads as null.
#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"

#include <string>

namespace Quillborne::Framework::UI {

struct UICameraData {
    std::string m_key;
    Engine::ObjectHandle<Engine::SceneObject> m_root;
    Engine::ObjectHandle<Engine::Camera> m_camera;
    Engine::ObjectHandle<Engine::Canvas> m_canvas;
    Engine::ObjectHandle<Engine::Transform> m_GameUILayerParent;
    Engine::ObjectHandle<Engine::Transform> m_FixedLayerParent;
    Engine::ObjectHandle<Engine::Transform> m_NormalLayerParent;
    Engine::ObjectHandle<Engine::Transform> m_TopbarLayerParent;
    Engine::ObjectHandle<Engine::Transform> m_PopUpLayerParent;
};

}  // namespace Quillborne::Framework::UI
