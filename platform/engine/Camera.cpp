// The camera's affine world <-> screen maps and its template fields.
#include "platform/engine/Camera.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"

namespace Engine {

namespace {

// World units per pixel: the view is 2 * size units over the screen's height.
float UnitsPerPixel(float orthographicSize) { return 2 * orthographicSize / static_cast<float>(Screen::height()); }

}  // namespace

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    const Transform& at = sceneObject().transform();
    const Vector3 local = Quaternion::Inverse(at.rotation()) * (world - at.position());
    const float units = UnitsPerPixel(m_orthographicSize);
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    if (units == 0) return {w / 2, h / 2, local.z};
    return {w / 2 + local.x / units, h / 2 + local.y / units, local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    const Transform& at = sceneObject().transform();
    const float units = UnitsPerPixel(m_orthographicSize);
    const Vector3 local{(screen.x - static_cast<float>(Screen::width()) / 2) * units,
                        (screen.y - static_cast<float>(Screen::height()) / 2) * units, screen.z};
    return at.position() + at.rotation() * local;
}

void Camera::ApplyFields(const nlohmann::json& fields)
{
    const ComponentFields read(fields, *this, "Camera");
    read.Read("orthographic", m_orthographic);
    read.Read("orthographicSize", m_orthographicSize, [](float size) { return size > 0; }, "a number above 0");
    read.Read("nearClipPlane", m_near);
    read.Read("farClipPlane", m_far);
    read.Read("backgroundColor", m_background);
    read.Read("cullingMask", m_cullingMask);
    read.Read("depth", m_depth);
}

}  // namespace Engine
