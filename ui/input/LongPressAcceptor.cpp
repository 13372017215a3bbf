/*
 * Turns pointer callbacks and frame time into four kinds of press, all sent through OnLongPress.
 * Pointer down starts a press, Update adds up time while it lasts, and pointer up reports PressUp
 * and clears the timer.
 */
#include "ui/input/LongPressAcceptor.h"

#include "platform/engine/Time.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

void LongPressAcceptor::ResetAcceptor()
{
    m_Timer = 0;
    m_isPress = false;
    m_isDispatch = false;
}

void LongPressAcceptor::OnEnable() { ResetAcceptor(); }

void LongPressAcceptor::OnPointerDown(const Engine::PointerEventData& /*data*/)
{
    m_isPress = true;
    m_isClick = false;
    OnLongPress.Invoke(InputUIEventType::PressDown);
}

void LongPressAcceptor::Update()
{
    if (!m_isPress || m_isDispatch) return;
    m_Timer += Engine::Time::deltaTime();
    // Strictly greater: with a limit of 1 and frames of 0.25, the fourth frame reaches 1.0 and the
    // fifth reports.
    if (m_Timer > LongPressTime) {
        m_isClick = true;
        // Marked first: a handler that reads the acceptor sees the long press as reported.
        m_isDispatch = true;
        OnLongPress.Invoke(InputUIEventType::LongPress);
    }
}

void LongPressAcceptor::OnPointerUp(const Engine::PointerEventData& /*data*/)
{
    OnLongPress.Invoke(InputUIEventType::PressUp);
    // Reset after the event, so a PressUp handler can still read Timer and isDispatch of the press
    // that ended.
    ResetAcceptor();
}

void LongPressAcceptor::OnPointerClick(const Engine::PointerEventData& /*data*/)
{
    OnLongPress.Invoke(InputUIEventType::Click);
    m_isClick = false;
}

void LongPressAcceptor::ApplyFields(const nlohmann::json& fields)
{
    if (auto time = fields.find("LongPressTime"); time != fields.end() && time->is_number()) LongPressTime = time->get<float>();
}

}  // namespace Quillborne::Framework::UI
