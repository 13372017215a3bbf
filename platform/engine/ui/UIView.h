// The show/hide animation of a UI element: an animated show or hide over a settable duration
// (on unscaled time) reports its visibility (0 hidden .. 1 shown) on frame steps only, never
// inside Show or Hide, and always reports its end value: a zero duration, or a Show on a view
// already shown, reports 1 at the next step. An instant hide or show sets the value at once
// and reports it at the next step, unless an animation started meanwhile reports instead.
// The hide-finished action runs once, when the next animated hide completes (an instant hide
// leaves it in place), and is cleared before it runs.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ui/Signal.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>

namespace Engine {

class UIView : public Component {
public:
    enum class State { Hidden, Showing, Shown, Hiding };

    float duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }
    State state() const { return m_state; }
    float visibility() const { return m_visibility; }

    void Show();
    void Hide();
    void InstantHide();
    void InstantShow();

    // Called with the visibility on each frame step of an animation, the end value last.
    Signal<float>& onVisibilityChanged() { return m_onVisibility; }
    void SetHideFinishedAction(std::function<void()> action) { m_onHideFinished = std::move(action); }

    void ApplyFields(const nlohmann::json& fields);

protected:
    void Update() override;

private:
    float m_duration = 0.25f;
    State m_state = State::Shown;
    float m_visibility = 1;
    Signal<float> m_onVisibility;
    std::function<void()> m_onHideFinished;
    bool m_reportPending = false;  // an instant change waits for the next step
};

}  // namespace Engine
