// A child that tells press down, press up, click and a long press apart: a press held for
// longer than LongPressTime seconds of game time reports LongPress once, and the release
// still reports PressUp and then Click.
#pragma once

#include "kernel/base/EventList.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/PointerEvents.h"
#include "ui/input/InputEventHandle.h"
#include "ui/input/InputUIEventType.h"

#include <nlohmann/json_fwd.hpp>

namespace Quillborne::Framework::UI {

class LongPressAcceptor : public Engine::Component,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerUpHandler,
                          public Engine::IPointerClickHandler {
public:
    float LongPressTime = 1;
    EventList<InputUIEventType> OnLongPress;

    bool isPress() const { return m_isPress; }
    bool isDispatch() const { return m_isDispatch; }
    bool isClick() const { return m_isClick; }
    float Timer() const { return m_Timer; }

    // Timer 0, not pressed, nothing reported for this press yet.
    void ResetAcceptor();

    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;
    void OnPointerClick(const Engine::PointerEventData& data) override;

    // "LongPressTime" (seconds) from a template.
    void ApplyFields(const nlohmann::json& fields);

protected:
    void OnEnable() override;
    void Update() override;

private:
    float m_Timer = 0;
    bool m_isPress = false;
    bool m_isDispatch = false;
    bool m_isClick = false;
};

}  // namespace Quillborne::Framework::UI
