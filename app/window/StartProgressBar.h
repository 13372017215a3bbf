// The eased progress bar of the start windows: the shown value moves towards a target that only
// rises, at a speed that grows with the shown value (slow at first, faster towards the end), and
// reports once when it first shows more than its threshold.
#pragma once

namespace Engine {
class Slider;
}

namespace Quillborne::App {

class StartProgressBar {
public:
    static constexpr float InitialTargetValue = 0.3f;

    StartProgressBar(float multiplier, float threshold) : _multiplier(multiplier), _threshold(threshold) {}

    // Back to the initial target, the bar from 0, not yet past the threshold.
    void Reset();
    // Raises the target to `progress` (never lowers it).
    void RaiseTarget(float progress);
    // One step over `deltaTime` seconds, shown on `bar` when given. True only on the step that
    // first takes the shown value past the threshold.
    bool Step(float deltaTime, Engine::Slider* bar);

    float Target() const { return _target; }
    float Shown() const { return _shown; }
    bool PastThreshold() const { return _pastThreshold; }

private:
    float _multiplier;
    float _threshold;
    float _target = InitialTargetValue;
    float _shown = InitialTargetValue;
    bool _pastThreshold = false;
};

}  // namespace Quillborne::App
