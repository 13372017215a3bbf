// The camera's world <-> viewport maps and its template fields.
#include "platform/engine/Camera.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"

#include <cmath>
#include <numbers>

namespace Engine {

// Converts points between world, viewport and screen space, and loads the camera's fields from
// JSON. A world point is brought into the camera's local frame, divided by the view's extents from
// HalfHeightAt, then scaled to pixels; the way back reverses these steps, with z carrying the
// depth throughout. Pixel sizes are read from the target texture or the screen on each call, so
// aspect follows a resize.
int Camera::pixelWidth() const { return m_target ? m_target->width() : Screen::width(); }

int Camera::pixelHeight() const { return m_target ? m_target->height() : Screen::height(); }

float Camera::aspect() const
{
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

double Camera::TanHalfAngle(float fieldOfView)
{
    // Dividing by 360 halves the angle and turns degrees into radians in one step: 60 degrees give
    // tan 30, about 0.577.
    return std::tan(static_cast<double>(fieldOfView) * std::numbers::pi / 360.0);
}

void Camera::SetFieldOfView(float value)
{
    m_fieldOfView = value;
    // HalfHeightAt reads this cached tangent and not the angle, so the two must change together.
    m_tanHalfFov = TanHalfAngle(value);
}

float Camera::HalfHeightAt(float depth) const
{
    if (m_orthographic) return m_orthographicSize;
    return static_cast<float>(static_cast<double>(depth) * m_tanHalfFov);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    const Transform& at = sceneObject().transform();
    // Undoes the position first and the rotation second, the reverse of ViewportToWorldPoint. The
    // transform's scale takes no part.
    const Vector3 local = Quaternion::Inverse(at.rotation()) * (world - at.position());
    const float half = HalfHeightAt(local.z);
    if (half == 0) return {0.5f, 0.5f, local.z};
    // With an orthographic size of 5 and an aspect of 2, local (5, -5) maps to x = 0.5 + 5 / 20 =
    // 0.75 and y = 0.5 - 5 / 10 = 0.
    return {0.5f + local.x / (2 * half * aspect()), 0.5f + local.y / (2 * half), local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const
{
    const Transform& at = sceneObject().transform();
    const float half = HalfHeightAt(viewport.z);
    const Vector3 local{(viewport.x - 0.5f) * 2 * half * aspect(), (viewport.y - 0.5f) * 2 * half, viewport.z};
    return at.position() + at.rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    const Vector3 viewport = WorldToViewportPoint(world);
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    return ViewportToWorldPoint(
        {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

void Camera::ApplyFields(const nlohmann::json& fields)
{
    const ComponentFields read(fields, *this, "Camera");
    read.Read("orthographic", m_orthographic);
    read.Read("orthographicSize", m_orthographicSize, [](float size) { return size > 0; }, "a number above 0");
    // Read writes m_fieldOfView directly, past SetFieldOfView, so the tangent is recomputed here
    // when it returns true.
    if (read.Read("fieldOfView", m_fieldOfView, [](float fov) { return fov > 0 && fov < 180; },
                  "a number above 0 and below 180"))
        m_tanHalfFov = TanHalfAngle(m_fieldOfView);
    read.Read("nearClipPlane", m_near);
    read.Read("farClipPlane", m_far);
    read.Read("backgroundColor", m_background);
    read.Read("clearFlags", m_clearFlags,
              {{"Skybox", CameraClearFlags::Skybox},
               {"SolidColor", CameraClearFlags::SolidColor},
               {"Depth", CameraClearFlags::Depth},
               {"Nothing", CameraClearFlags::Nothing}});
    read.Read("cullingMask", m_cullingMask);
    read.Read("depth", m_depth);
}

}  // namespace Engine
