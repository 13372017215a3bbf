// The view animation, stepped by the frame on unscaled time.
#include "platform/engine/ui/UIView.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <utility>

namespace Engine {

// Visibility is left as it is, so a show that interrupts a hide continues from the value reached.
// A waiting instant report is dropped, since the animation will report in its place.
void UIView::Show()
{
    m_state = State::Showing;
    m_reportPending = false;
}

// Hiding a view that is already hidden still passes through Update, which reports 0 and runs the
// hide-finished action.
void UIView::Hide()
{
    m_state = State::Hiding;
    m_reportPending = false;
}

void UIView::InstantHide()
{
    m_state = State::Hidden;
    m_visibility = 0;
    m_reportPending = true;
}

void UIView::InstantShow()
{
    m_state = State::Shown;
    m_visibility = 1;
    m_reportPending = true;
}

void UIView::Update()
{
    // The share of the full range covered by this frame: 0.05 s of a 0.25 s duration is 0.2. A
    // duration of zero covers it all at once and avoids the division.
    const float step = m_duration > 0 ? Time::unscaledDeltaTime() / m_duration : 1.0f;
    std::function<void()> finished;
    if (m_state == State::Showing) {
        m_visibility = std::min(1.0f, m_visibility + step);
        if (m_visibility >= 1) m_state = State::Shown;
    } else if (m_state == State::Hiding) {
        m_visibility = std::max(0.0f, m_visibility - step);
        if (m_visibility <= 0) {
            m_state = State::Hidden;
            // Taken out before any listener runs, so an action that a listener sets now waits for
            // the next hide.
            finished = std::exchange(m_onHideFinished, nullptr);
        }
    } else if (!std::exchange(m_reportPending, false)) {
        return;
    }
    // State first: a listener may start the next animation.
    InvokeGuarded("UIView visibility", [this] { m_onVisibility.Invoke(m_visibility); });
    if (finished) InvokeGuarded("UIView hide finished", finished);
}

// Sets state and visibility together without a pending report, so listeners hear nothing of a
// template's value. Without the "shown" field both stay as they were.
void UIView::ApplyFields(const nlohmann::json& fields)
{
    const ComponentFields read(fields, *this, "UIView");
    read.Read("duration", m_duration, [](float duration) { return duration >= 0; }, "a number of seconds, 0 or more");
    bool shown = true;
    if (read.Read("shown", shown)) {
        m_state = shown ? State::Shown : State::Hidden;
        m_visibility = shown ? 1.0f : 0.0f;
    }
}

}  // namespace Engine
