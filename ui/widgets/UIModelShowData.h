// One 3D model preview shown in a raw image: the preview's objects and the texture its camera
// renders into, and the optional settings a preview is made with.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Camera;
class SceneObject;
class Texture2D;
}  // namespace Engine

namespace Quillborne::Framework::UI {

// An absent value takes the preview tool's default.
struct UIModelShowOptions {
    std::optional<bool> orthographic;
    std::optional<float> orthographicSize;
    std::optional<Engine::Color> backgroundColor;
    std::optional<Engine::Vector3> localPosition;
    std::optional<Engine::Vector3> localScale;
    std::optional<Engine::Vector3> eulerAngles;
    std::optional<Engine::Vector3> texSize;
    std::optional<float> nearClippingPlane;
    std::optional<float> farClippingPlane;
};

class UIModelShowData {
public:
    virtual ~UIModelShowData() = default;

    Engine::ObjectHandle<Engine::SceneObject> top;
    Engine::ObjectHandle<Engine::SceneObject> root;
    Engine::ObjectHandle<Engine::SceneObject> model;
    Engine::ObjectHandle<Engine::Camera> camera;
    std::shared_ptr<Engine::Texture2D> renderTexture;
};

}  // namespace Quillborne::Framework::UI
