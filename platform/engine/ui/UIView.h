// The show/hide animation of a UI element: an animated show or hide over a settable duration
// reports its visibility (0 hidden .. 1 shown) on frame steps only, never inside Show or
// Hide; an instant hide jumps to 0 at once; the hide-finished action runs once, when the
// next hide completes.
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
};

}  // namespace Engine
