// A camera: how world space maps to the screen. The stand-in renders nothing; its maps are
// affine. The camera looks along its local +z; the view is 2 * orthographicSize world units
// high and as wide as the screen's aspect makes it, centred on the camera. A perspective
// camera uses the same map (its picture at the plane its UI lies in), so what the UI code
// converts to the screen and back always meets again.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class Camera : public Component {
public:
    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool value) { m_orthographic = value; }
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float value) { m_orthographicSize = value; }
    float nearClipPlane() const { return m_near; }
    void SetNearClipPlane(float value) { m_near = value; }
    float farClipPlane() const { return m_far; }
    void SetFarClipPlane(float value) { m_far = value; }
    const Color& backgroundColor() const { return m_background; }
    void SetBackgroundColor(Color value) { m_background = value; }
    int cullingMask() const { return m_cullingMask; }
    void SetCullingMask(int value) { m_cullingMask = value; }
    float depth() const { return m_depth; }
    void SetDepth(float value) { m_depth = value; }

    // Screen points are pixels from the bottom left (Screen's size) with z the distance from
    // the camera along its view.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    void ApplyFields(const nlohmann::json& fields);

private:
    bool m_orthographic = true;
    float m_orthographicSize = 5;
    float m_near = 0.3f;
    float m_far = 1000;
    Color m_background{0, 0, 0, 1};
    int m_cullingMask = -1;
    float m_depth = 0;
};

}  // namespace Engine
