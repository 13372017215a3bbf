// Tweens: a float, a local position or a canvas group's alpha carried to an end value over a
// duration, after an optional delay, stepped once a frame by the world on game or real time.
// Each tween reports every step and its completion to the caller, and is reached through a
// handle that reads as gone once the tween has finished or was killed. A tween on a component
// or transform ends quietly (no completion) when its target is destroyed.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/World.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class CanvasGroup;
class Transform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// Where 0..1 of the tween's time puts it between its start and end values.
float Evaluate(Ease ease, float t);

struct TweenOptions {
    float delay = 0;
    Ease ease = Ease::Linear;
    // Real time: runs on while the game clock is paused or slowed.
    bool unscaledTime = false;
    // After every step that moved the value, the end value included.
    std::function<void()> onUpdate;
    // Once, after the last step (or a kill that completes).
    std::function<void()> onComplete;
};

// Names one tween of one world's tweener; default-made it names none.
class TweenHandle {
public:
    TweenHandle() = default;
    // Running or waiting out its delay.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Stops it; `complete` first puts it at its end value and reports the step and completion.
    // Nothing when the tween is gone.
    void Kill(bool complete = false) const;

private:
    friend class Tweener;
    TweenHandle(std::uint64_t owner, std::uint32_t index, std::uint32_t generation)
        : m_owner(owner), m_index(index), m_generation(generation)
    {
    }
    std::uint64_t m_owner = 0;
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

class Tweener final : public WorldExtension {
public:
    using Getter = std::function<float()>;
    using Setter = std::function<void(float)>;

    explicit Tweener(World& world);
    ~Tweener() override;

    // The tweener of the current world; null when there is none.
    static Tweener* Current();

    // From the getter's value when the delay ends to `endValue`, written through the setter.
    TweenHandle To(Getter getter, Setter setter, float endValue, float duration, TweenOptions options = {});
    // From `from` to `to`, each value handed to `onValue`.
    TweenHandle Value(float from, float to, float duration, Setter onValue, TweenOptions options = {});
    // The same on behalf of a component: KillTarget(target) stops it, and it ends quietly when
    // the component is destroyed.
    TweenHandle ValueOn(const Component& target, float from, float to, float duration, Setter onValue,
                        TweenOptions options = {});
    TweenHandle LocalMove(Transform& target, Vector3 endValue, float duration, TweenOptions options = {});
    TweenHandle LocalMoveY(Transform& target, float endY, float duration, TweenOptions options = {});
    TweenHandle Fade(CanvasGroup& target, float endAlpha, float duration, TweenOptions options = {});

    bool IsActive(const TweenHandle& handle) const;
    void Kill(const TweenHandle& handle, bool complete = false);
    // Every tween on that component or transform.
    void KillTarget(const Component& target, bool complete = false);
    void KillTarget(const Transform& target, bool complete = false);
    std::size_t ActiveCount() const;

    void OnFrame() override;

private:
    struct Tween;
    struct Slot {
        std::unique_ptr<Tween> tween;
        std::uint32_t generation = 1;
    };

    TweenHandle Add(std::unique_ptr<Tween> tween);
    Tween* Find(const TweenHandle& handle) const;
    void Advance(Tween& tween, float delta);
    // End value, step report, completion; the tween is gone before the callbacks run.
    void Complete(Tween& tween);
    void KillWhere(std::uint32_t index, std::uint32_t generation, bool complete);
    void Release(std::uint32_t index);
    void ReleaseDead();

    std::uint64_t m_serial;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_order;  // running tweens in the order they were made
    int m_stepping = 0;
};

}  // namespace Engine
