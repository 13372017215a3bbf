// A camera: how world space maps to its view and to pixels. The stand-in renders nothing.
// The camera looks along its local +z. An orthographic camera sees 2 * orthographicSize
// world units high and as wide as its aspect makes it, centred on the camera; a perspective
// camera projects through its vertical field of view. Its pixels are those of its target
// texture when it has one, else the screen's.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace Engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool value) { m_orthographic = value; }
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float value) { m_orthographicSize = value; }
    // Vertical, in degrees.
    float fieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float value);
    float nearClipPlane() const { return m_near; }
    void SetNearClipPlane(float value) { m_near = value; }
    float farClipPlane() const { return m_far; }
    void SetFarClipPlane(float value) { m_far = value; }
    const Color& backgroundColor() const { return m_background; }
    void SetBackgroundColor(Color value) { m_background = value; }
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags value) { m_clearFlags = value; }
    int cullingMask() const { return m_cullingMask; }
    void SetCullingMask(int value) { m_cullingMask = value; }
    float depth() const { return m_depth; }
    void SetDepth(float value) { m_depth = value; }
    // May be null: the camera then draws to the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return m_target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { m_target = std::move(texture); }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Viewport points run 0..1 from the bottom left of the view, with z the depth along the
    // camera's +z. A perspective point behind the camera comes back with a negative z and the
    // mirrored x and y a true projection gives: callers test z before trusting x and y. A
    // perspective point at depth 0 (on the camera's own plane) maps to the view's centre with
    // z 0 instead of dividing by zero; it is never in view (z is below any near plane).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // Screen points are the viewport scaled to the camera's pixels, z unchanged.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    // The view's height in world units at `depth` along +z (the same at every depth for an
    // orthographic camera).
    float ViewHeightAt(float depth) const { return 2 * HalfHeightAt(depth); }

    void ApplyFields(const nlohmann::json& fields);

private:
    float HalfHeightAt(float depth) const;
    // tan of half the field of view, kept with it: the maps run per element per frame.
    static double TanHalfAngle(float fieldOfView);

    bool m_orthographic = true;
    float m_orthographicSize = 5;
    float m_fieldOfView = 60;
    double m_tanHalfFov = TanHalfAngle(60);
    float m_near = 0.3f;
    float m_far = 1000;
    Color m_background{0, 0, 0, 1};
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    int m_cullingMask = -1;
    float m_depth = 0;
    std::shared_ptr<RenderTexture> m_target;
};

}  // namespace Engine
