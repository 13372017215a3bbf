// The animation state machine stand-in: per layer the state that plays and the state a
// cross-fade is heading to. It keeps what callers set; time moves only when told to.
#pragma once

#include "platform/engine/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct AnimationStateInfo {
    std::string name;
    int nameHash = 0;  // 0: no state
    // Loops played: the integer part counts them, the fraction is the place in the current one.
    float normalizedTime = 0;

    bool IsName(std::string_view other) const { return nameHash != 0 && name == other; }
};

class Animator : public Component {
public:
    // Layers are fixed at creation; a state machine has at least one.
    explicit Animator(int layerCount = 1);

    // Never 0 for a name, so that 0 can stand for "no state".
    static int NameHash(std::string_view name);

    int layerCount() const { return static_cast<int>(m_layers.size()); }

    // An empty state for a layer that does not exist.
    AnimationStateInfo CurrentState(int layer) const;
    // nameHash 0 while no cross-fade is under way.
    AnimationStateInfo NextState(int layer) const;
    // The length of the cross-fade under way, as a fraction of the target state; 0 without one.
    float TransitionDuration(int layer) const;
    bool IsInTransition(int layer) const { return NextState(layer).nameHash != 0; }
    // Cross-fades started since the component was made.
    int CrossFadeCount() const { return m_crossFades; }

    // Starts the state at once and drops any cross-fade. A bad layer or empty name is logged.
    void Play(std::string_view name, int layer = 0, float normalizedTime = 0);
    // Begins a cross-fade to the state; one already under way is replaced. A bad layer, an
    // empty name or a duration that is negative or not finite is logged and changes nothing.
    void CrossFade(std::string_view name, float normalizedTransitionDuration, int layer = 0);

    // For tests and callers that drive time: a non-finite time is refused.
    void SetNormalizedTime(int layer, float normalizedTime);
    // Ends the cross-fade under way: its target becomes the current state.
    void FinishTransition(int layer);

private:
    struct Layer {
        AnimationStateInfo current;
        AnimationStateInfo next;
        float transitionDuration = 0;
    };

    Layer* Writable(int layer, const char* operation);
    const Layer* Readable(int layer) const;

    std::vector<Layer> m_layers;
    int m_crossFades = 0;
};

}  // namespace Engine
