// The controls: whether one takes input now, and the changes each reports.
#include "platform/engine/ui/Widgets.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Goes through the setter because the flag is private to Selectable. The current value is the
// starting point, so an absent field changes nothing.
void ReadInteractable(Selectable& selectable, const nlohmann::json& fields, const char* type)
{
    bool interactable = selectable.interactable();
    if (ComponentFields(fields, selectable, type).Read("interactable", interactable))
        selectable.SetInteractable(interactable);
}

}  // namespace

// Walks from the control's own object up to the root. One enabled group that refuses is enough,
// while disabled groups have no say. Nothing is cached, so a change to a group takes effect at the
// next query.
bool Selectable::IsInteractable() const
{
    if (!m_interactable || !isActiveAndEnabled()) return false;
    for (const SceneObject* at = &sceneObject(); at; at = at->Parent())
        for (const CanvasGroup* group : at->GetComponents<CanvasGroup>())
            if (group->enabled() && !group->interactable()) return false;
    return true;
}

void Button::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable()) m_onClick.Invoke();
}

void Button::ApplyFields(const nlohmann::json& fields) { ReadInteractable(*this, fields, "Button"); }

// The value is stored before listeners run, so they can read the new state. Setting the same value
// ends here, which stops listeners that write it back from looping.
void Toggle::SetIsOn(bool value)
{
    if (m_isOn == value) return;
    m_isOn = value;
    m_onValueChanged.Invoke(value);
}

// Only clicks are gated by interactability; SetIsOn called from code works on a disabled toggle as
// well.
void Toggle::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable()) SetIsOn(!m_isOn);
}

// Writes the member directly, so a template's value raises no change.
void Toggle::ApplyFields(const nlohmann::json& fields)
{
    ReadInteractable(*this, fields, "Toggle");
    ComponentFields(fields, *this, "Toggle").Read("isOn", m_isOn);
}

// NaN is refused because it would pass through the clamp and never equal the stored value. With a
// range of 0 to 10, setting 12 stores and reports 10, and setting 15 next reports nothing.
void Slider::SetValue(float value)
{
    if (std::isnan(value)) return;
    value = std::clamp(value, m_min, m_max);
    if (value == m_value) return;
    m_value = value;
    m_onValueChanged.Invoke(value);
}

// Keeps min at or below max, which the clamp in SetValue requires. The value is then set again: 8
// in a new range of 0 to 5 becomes 5 and is reported, while a value still inside stays silent.
void Slider::SetRange(float min, float max)
{
    if (std::isnan(min) || std::isnan(max)) return;
    if (min > max) std::swap(min, max);
    m_min = min;
    m_max = max;
    SetValue(m_value);
}

void Slider::ApplyFields(const nlohmann::json& fields)
{
    ReadInteractable(*this, fields, "Slider");
    const ComponentFields read(fields, *this, "Slider");
    // Read into locals first, so the value is clamped against the final, ordered range and not
    // against a half-updated one.
    float min = m_min, max = m_max, value = m_value;
    read.Read("minValue", min);
    read.Read("maxValue", max);
    read.Read("value", value);
    if (min > max) std::swap(min, max);
    m_min = min;
    m_max = max;
    m_value = std::clamp(value, m_min, m_max);  // a template's value is no change to report
}

void InputField::SetText(std::string value)
{
    if (value == m_text) return;
    m_text = std::move(value);
    m_onValueChanged.Invoke(m_text);
}

void InputField::ApplyFields(const nlohmann::json& fields)
{
    ReadInteractable(*this, fields, "InputField");
    ComponentFields(fields, *this, "InputField").Read("text", m_text);
}

// Alpha is taken as given, without clamping. Controls below need no notice, as they ask the group
// whenever they check for input.
void CanvasGroup::ApplyFields(const nlohmann::json& fields)
{
    const ComponentFields read(fields, *this, "CanvasGroup");
    read.Read("alpha", m_alpha);
    read.Read("interactable", m_interactable);
    read.Read("blocksRaycasts", m_blocksRaycasts);
}

}  // namespace Engine
