/*
 * Eases a shown value towards a target and signals one threshold crossing until the next Reset.
 */
#include "app/window/StartProgressBar.h"

#include "platform/engine/Mathf.h"
#include "platform/engine/ui/Widgets.h"

namespace Quillborne::App {

void StartProgressBar::Reset()
{
    _target = InitialTargetValue;
    _shown = 0;
    _pastThreshold = false;
}

void StartProgressBar::RaiseTarget(float progress)
{
    if (progress >= _target) _target = progress;
}

bool StartProgressBar::Step(float deltaTime, Engine::Slider* bar)
{
    if (_target >= _shown && deltaTime > 0) {
        // The step grows with the shown value: with multiplier 0.5 and deltaTime 0.02 it is 0.01
        // at 0 and 0.016 at 0.3. MoveTowards stops at the target.
        _shown = Engine::Mathf::MoveTowards(_shown, _target, (_shown + _multiplier) * deltaTime);
        if (bar != nullptr) bar->SetValue(_shown);
    }
    if (_shown > _threshold && !_pastThreshold) {
        _pastThreshold = true;
        return true;
    }
    return false;
}

}  // namespace Quillborne::App
