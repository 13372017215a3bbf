// The animation state machine stand-in: layer bookkeeping and the checks on what callers set.
#include "platform/engine/Animator.h"

#include "platform/engine/Debug.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Engine {

// Records for each layer which state plays and which one a cross-fade leads to. Setters reach a
// layer through Writable, which logs a bad index; getters use Readable, which stays silent and
// lets them return empty values. A next state with nameHash 0 means no transition: CrossFade fills
// it, FinishTransition moves it into current, and Play clears it. A layer count of 0 or below
// still makes one layer.
Animator::Animator(int layerCount) : m_layers(static_cast<std::size_t>(std::max(layerCount, 1))) {}

int Animator::NameHash(std::string_view name)
{
    // FNV-1a: stable across runs and platforms, which saved hashes need.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would give another hash for the same name.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    if (hash == 0) hash = 1;
    return static_cast<int>(hash);
}

AnimationStateInfo Animator::CurrentState(int layer) const
{
    const Layer* at = Readable(layer);
    return at ? at->current : AnimationStateInfo{};
}

AnimationStateInfo Animator::NextState(int layer) const
{
    const Layer* at = Readable(layer);
    return at ? at->next : AnimationStateInfo{};
}

float Animator::TransitionDuration(int layer) const
{
    const Layer* at = Readable(layer);
    return at ? at->transitionDuration : 0.0f;
}

void Animator::Play(std::string_view name, int layer, float normalizedTime)
{
    Layer* at = Writable(layer, "Play");
    if (!at) return;
    // Tested before the layer is written, so a refused call leaves the playing state and any
    // cross-fade as they were.
    if (name.empty() || !std::isfinite(normalizedTime)) {
        Debug::LogError("Animator.Play needs a state name and a finite time.");
        return;
    }
    at->current = {std::string(name), NameHash(name), normalizedTime};
    at->next = {};
    at->transitionDuration = 0;
}

void Animator::CrossFade(std::string_view name, float normalizedTransitionDuration, int layer)
{
    Layer* at = Writable(layer, "CrossFade");
    if (!at) return;
    if (name.empty() || !std::isfinite(normalizedTransitionDuration) || normalizedTransitionDuration < 0) {
        Debug::LogError("Animator.CrossFade needs a state name and a finite duration of at least 0.");
        return;
    }
    // The current state keeps playing until FinishTransition, and the target waits at time 0.
    // Replacing a cross-fade already under way counts as another one in m_crossFades.
    at->next = {std::string(name), NameHash(name), 0.0f};
    at->transitionDuration = normalizedTransitionDuration;
    ++m_crossFades;
}

void Animator::SetNormalizedTime(int layer, float normalizedTime)
{
    Layer* at = Writable(layer, "SetNormalizedTime");
    if (!at) return;
    if (!std::isfinite(normalizedTime)) {
        Debug::LogError("Animator.SetNormalizedTime needs a finite time.");
        return;
    }
    // Touches the current state alone; the target of a cross-fade keeps its own time.
    at->current.normalizedTime = normalizedTime;
}

void Animator::FinishTransition(int layer)
{
    Layer* at = Writable(layer, "FinishTransition");
    // With no target pending, the move below would overwrite the playing state with an empty one.
    if (!at || at->next.nameHash == 0) return;
    at->current = std::move(at->next);
    // Moving the struct merely copies its int, so next still carries the old nameHash; without
    // this reset IsInTransition would stay true.
    at->next = {};
    at->transitionDuration = 0;
}

Animator::Layer* Animator::Writable(int layer, const char* operation)
{
    if (layer < 0 || layer >= layerCount()) {
        Debug::LogError(std::string("Animator.") + operation + ": layer " + std::to_string(layer) +
                        " does not exist.");
        return nullptr;
    }
    return &m_layers[static_cast<std::size_t>(layer)];
}

const Animator::Layer* Animator::Readable(int layer) const
{
    if (layer < 0 || layer >= layerCount()) return nullptr;
    return &m_layers[static_cast<std::size_t>(layer)];
}

}  // namespace Engine
