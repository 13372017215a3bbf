// The interactive UI controls: button, toggle, slider, input field, and the canvas group
// that fades and gates a subtree. Listeners are kept in Signals (token to remove).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Signal.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Engine {

class Text;

// A control that can be switched off for input.
class Selectable : public Component {
public:
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }
    // Enabled, interactable, and no canvas group above refuses interaction.
    bool IsInteractable() const;

private:
    bool m_interactable = true;
};

// Clicks while enabled and interactable: a pointer that went down and up on it.
class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<>& onClick() { return m_onClick; }
    void OnPointerClick(const PointerEventData& data) override;
    void ApplyFields(const nlohmann::json& fields);

private:
    Signal<> m_onClick;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return m_isOn; }
    void SetIsOn(bool value);  // reports a change
    void SetIsOnWithoutNotify(bool value) { m_isOn = value; }
    Signal<bool>& onValueChanged() { return m_onValueChanged; }
    void OnPointerClick(const PointerEventData& data) override;
    void ApplyFields(const nlohmann::json& fields);

private:
    bool m_isOn = false;
    Signal<bool> m_onValueChanged;
};

class Slider : public Selectable {
public:
    float value() const { return m_value; }
    void SetValue(float value);  // clamped to [min, max]; reports a change
    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void SetRange(float min, float max);
    Signal<float>& onValueChanged() { return m_onValueChanged; }
    void ApplyFields(const nlohmann::json& fields);

private:
    float m_value = 0;
    float m_min = 0;
    float m_max = 1;
    Signal<float> m_onValueChanged;
};

class InputField : public Selectable {
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string value);  // reports a change
    Signal<const std::string&>& onValueChanged() { return m_onValueChanged; }
    void ApplyFields(const nlohmann::json& fields);

private:
    std::string m_text;
    Signal<const std::string&> m_onValueChanged;
};

class CanvasGroup : public Component {
public:
    float alpha() const { return m_alpha; }
    void SetAlpha(float value) { m_alpha = value; }
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_blocksRaycasts = value; }
    void ApplyFields(const nlohmann::json& fields);

private:
    float m_alpha = 1;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace Engine
