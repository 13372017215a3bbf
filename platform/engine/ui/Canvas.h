// A canvas: the root of a UI hierarchy that is drawn together, over the screen or through a
// camera, and its place in the draw order. A root canvas in a screen mode lays itself out
// as an engine does: over the overlay its world space is the screen in pixels (its rectangle
// is the screen divided by the scale factor, its scale the scale factor); through a camera it
// fills the camera's view at planeDistance in front of it. The layout follows the screen
// size, the scale factor, the mode and the camera, and is renewed every frame.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Engine {

class Camera;
class TemplateReferences;
class World;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    float scaleFactor() const { return m_scaleFactor; }
    // Values that are not above 0 are refused (logged).
    void SetScaleFactor(float value);
    RenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode value);
    float planeDistance() const { return m_planeDistance; }
    void SetPlaneDistance(float value);
    // Null once the camera is gone.
    Camera* worldCamera() const { return m_camera.Get(); }
    void SetWorldCamera(Camera* camera);
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int value) { m_sortingOrder = value; }
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(std::string value) { m_sortingLayerName = std::move(value); }

    // The nearest enabled canvas at or above `object`, or null: the one the object draws in.
    static Canvas* NearestOf(const SceneObject& object);
    // The camera pointer events on `object` are seen through: that of its nearest canvas; null
    // without one or over an overlay canvas (whose world space is the screen).
    static Camera* EventCameraOf(const SceneObject& object);

    // The canvas that decides where this one draws: itself when it is a root or overrides
    // sorting, else the nearest such canvas above.
    Canvas* rootCanvas() const;
    // No enabled canvas above.
    bool isRootCanvas() const;
    // The camera pointer events on this canvas are seen through: null for an overlay (or a
    // camera canvas without a camera), else the top canvas's camera.
    Camera* eventCamera() const;

    // Lays a live root canvas out again now (the frame does it anyway, and so does enabling it).
    void Refresh();
    static void RefreshAll(World& world);

    void ApplyFields(const nlohmann::json& fields);
    // "worldCamera": the path of an object of the template with a camera.
    void ApplyReferences(const nlohmann::json& fields, const TemplateReferences& refs);

protected:
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

private:
    friend class RectTransform;
    // The top canvas: no enabled canvas above it.
    const Canvas& TopCanvas() const;
    // A root canvas in a screen mode sizes its own rectangle.
    bool DrivesItsRect() const;
    Vector2 ScreenRectSize() const;

    float m_scaleFactor = 1;
    float m_planeDistance = 100;
    Vector2 m_laidOutSize;  // the screen size over the scale factor, as last laid out
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    ObjectHandle<Camera> m_camera;
    bool m_overrideSorting = false;
    int m_sortingOrder = 0;
    std::string m_sortingLayerName = "Default";
};

}  // namespace Engine
