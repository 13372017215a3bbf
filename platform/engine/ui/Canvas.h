// A canvas: the root of a UI hierarchy that is drawn together, over the screen or through a
// camera, and its place in the draw order.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    float scaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float value) { m_scaleFactor = value; }
    RenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode value) { m_renderMode = value; }
    // Null once the camera is gone.
    Camera* worldCamera() const { return m_camera.Get(); }
    void SetWorldCamera(Camera* camera);
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int value) { m_sortingOrder = value; }
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(std::string value) { m_sortingLayerName = std::move(value); }

    // The canvas that decides where this one draws: itself when it is a root or overrides
    // sorting, else the nearest such canvas above.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const;

    void ApplyFields(const nlohmann::json& fields);

private:
    float m_scaleFactor = 1;
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    ObjectHandle<Camera> m_camera;
    bool m_overrideSorting = false;
    int m_sortingOrder = 0;
    std::string m_sortingLayerName = "Default";
};

}  // namespace Engine
