// One 3D model preview shown in a raw image: the preview's objects and the texture its camera
// renders into, and the optional settings a preview is made with.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Camera;
class RenderTexture;
class SceneObject;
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

class UIModelShowData : public std::enable_shared_from_this<UIModelShowData> {
public:
    Engine::ObjectHandle<Engine::SceneObject> top;
    Engine::ObjectHandle<Engine::SceneObject> root;
    Engine::ObjectHandle<Engine::SceneObject> model;
    Engine::ObjectHandle<Engine::Camera> camera;
    std::shared_ptr<Engine::RenderTexture> renderTexture;

    // Gives the model back to the UI pool group and shows one of `modelName` in its place,
    // on the old model's layer. A template the group has no pool for yet is loaded first (one
    // load per name in flight); until it arrives the preview shows nothing. Only the latest
    // change places a model: a slower earlier load arriving after a later change is ignored.
    void ChangeModel(const std::string& modelName);
    // Gives the model back to the pool (deactivated) and destroys the top object. The render
    // texture is left as it is: UIModelShowTool::DisposeModelShow releases it.
    void Dispose();

private:
    friend class UIModelShowTool;

    // Puts a spawned model under the root and on the layer.
    void Place(Engine::SceneObject& spawned, int layer);

    int m_layer = 0;  // the models' layer, kept for a change while no model is shown
    std::uint64_t m_change = 0;
};

}  // namespace Quillborne::Framework::UI
