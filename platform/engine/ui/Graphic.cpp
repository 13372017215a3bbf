// Graphics: the raycast test of one graphic and the template fields of the drawable elements.
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

bool Graphic::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const
{
    const RectTransform* rect = sceneObject().GetComponent<RectTransform>();
    if (!rect || !RectTransform::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera)) return false;
    if (!m_filter) return true;
    // A filter that fails lets nothing through rather than stopping the pointer's delivery.
    bool valid = false;
    InvokeGuarded("Raycast filter", [&] { valid = m_filter(screenPoint, eventCamera); });
    return valid;
}

void Graphic::ApplyFields(const nlohmann::json& fields)
{
    const ComponentFields read(fields, *this, "Graphic");
    read.Read("color", m_color);
    read.Read("raycastTarget", m_raycastTarget);
}

void Image::SetFillAmount(float value) { m_fillAmount = value >= 0 ? std::min(value, 1.0f) : 0.0f; }

void Image::ApplyFields(const nlohmann::json& fields)
{
    Graphic::ApplyFields(fields);
    float fill = m_fillAmount;
    if (ComponentFields(fields, *this, "Image").Read("fillAmount", fill)) SetFillAmount(fill);
}

}  // namespace Engine
