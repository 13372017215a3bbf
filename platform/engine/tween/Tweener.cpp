// The tween table: slots with generations behind the handles, stepped in creation order.
// A slot is only given back between steps, so a callback that kills or makes tweens never
// frees the tween that is calling it.
#include "platform/engine/tween/Tweener.h"

#include "platform/engine/Component.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {

// Grows with each Tweener built, so a handle made by one Tweener fails the owner check in another,
// even when slot and generation agree.
std::uint64_t s_nextSerial = 1;

}  // namespace

// Turns linear progress into eased progress, with the input held to 0..1. InOutQuad joins two
// halves at 0.5: t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75 gives 1 - 2 * 0.0625 = 0.875.
float Evaluate(Ease ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    // An ease without a case above runs linear.
    return t;
}

// A tween that ends is only marked dead; the object and its callbacks stay in memory until
// ReleaseDead runs outside every step. It is held by pointer, so references to it survive a
// growing slot list.
struct Tweener::Tween {
    Getter getter;  // read when the delay ends; empty: `from` is fixed
    Setter setter;
    float from = 0;
    float to = 0;
    float duration = 0;
    float elapsed = 0;  // from the tween's creation, delay included
    TweenOptions options;
    bool started = false;
    bool dead = false;
    // The component or transform the tween writes to; generation 0: none.
    std::uint32_t targetIndex = 0;
    std::uint32_t targetGeneration = 0;

    Tween(float length, TweenOptions tweenOptions) : duration(length), options(std::move(tweenOptions)) {}

    // Ties the tween to the component or transform it writes to: a destroyed target ends it
    // quietly.
    template <typename Target>
    void TieTo(const Target& target)
    {
        targetIndex = target.TrackingIndex();
        targetGeneration = target.TrackingGeneration();
    }

    // Untied tweens, such as those from To and Value, have generation 0 and never count as gone.
    bool TargetGone() const
    {
        return targetGeneration != 0 && !TrackingTable::Holds(targetIndex, targetGeneration);
    }
};

// Looks only in the current world's Tweener, so a handle made in another world reads as inactive.
bool TweenHandle::IsActive() const
{
    const Tweener* tweener = Tweener::Current();
    return tweener != nullptr && tweener->IsActive(*this);
}

void TweenHandle::Kill(bool complete) const
{
    if (Tweener* tweener = Tweener::Current()) tweener->Kill(*this, complete);
}

Tweener::Tweener(World&) : m_serial(s_nextSerial++) {}

Tweener::~Tweener() = default;

Tweener* Tweener::Current()
{
    World* world = World::Current();
    if (world == nullptr) return nullptr;
    return &world->Extension<Tweener>();
}

// Tied to no target, so the destruction of an object that the callbacks use does not stop it; they
// have to check for that themselves.
TweenHandle Tweener::To(Getter getter, Setter setter, float endValue, float duration, TweenOptions options)
{
    auto tween = std::make_unique<Tween>(duration, std::move(options));
    tween->getter = std::move(getter);
    tween->setter = std::move(setter);
    tween->to = endValue;
    return Add(std::move(tween));
}

TweenHandle Tweener::Value(float from, float to, float duration, Setter onValue, TweenOptions options)
{
    auto tween = std::make_unique<Tween>(duration, std::move(options));
    tween->setter = std::move(onValue);
    tween->from = from;
    tween->to = to;
    return Add(std::move(tween));
}

TweenHandle Tweener::ValueOn(const Component& target, float from, float to, float duration, Setter onValue,
                             TweenOptions options)
{
    auto tween = std::make_unique<Tween>(duration, std::move(options));
    tween->setter = std::move(onValue);
    tween->from = from;
    tween->to = to;
    tween->TieTo(target);
    return Add(std::move(tween));
}

TweenHandle Tweener::LocalMove(Transform& target, Vector3 endValue, float duration, TweenOptions options)
{
    // One tween of 0..1 over the three axes, starting from where the target is when it starts.
    ObjectHandle<SceneObject> object(&target.sceneObject());
    // Shared by pointer because the getter fills it and the setter reads it. With a start x of 2
    // and an end x of 10, t = 0.25 gives 2 + 8 * 0.25 = 4.
    auto start = std::make_shared<Vector3>();
    auto tween = std::make_unique<Tween>(duration, std::move(options));
    tween->getter = [object, start]() {
        if (SceneObject* live = object.Get()) *start = live->transform().localPosition();
        return 0.0f;
    };
    tween->setter = [object, start, endValue](float t) {
        if (SceneObject* live = object.Get())
            live->transform().SetLocalPosition(*start + (endValue - *start) * t);
    };
    tween->to = 1;
    tween->TieTo(target);
    return Add(std::move(tween));
}

TweenHandle Tweener::LocalMoveY(Transform& target, float endY, float duration, TweenOptions options)
{
    ObjectHandle<SceneObject> object(&target.sceneObject());
    auto tween = std::make_unique<Tween>(duration, std::move(options));
    tween->getter = [object]() {
        SceneObject* live = object.Get();
        return live == nullptr ? 0.0f : live->transform().localPosition().y;
    };
    tween->setter = [object](float y) {
        if (SceneObject* live = object.Get()) {
            // Read afresh at each step, so that x and z keep what other code or another tween gave
            // them.
            Vector3 position = live->transform().localPosition();
            position.y = y;
            live->transform().SetLocalPosition(position);
        }
    };
    tween->to = endY;
    tween->TieTo(target);
    return Add(std::move(tween));
}

TweenHandle Tweener::Fade(CanvasGroup& target, float endAlpha, float duration, TweenOptions options)
{
    ObjectHandle<CanvasGroup> group(&target);
    auto tween = std::make_unique<Tween>(duration, std::move(options));
    tween->getter = [group]() {
        CanvasGroup* live = group.Get();
        return live == nullptr ? 0.0f : live->alpha();
    };
    tween->setter = [group](float alpha) {
        if (CanvasGroup* live = group.Get()) live->SetAlpha(alpha);
    };
    tween->to = endAlpha;
    tween->TieTo(target);
    return Add(std::move(tween));
}

TweenHandle Tweener::Add(std::unique_ptr<Tween> tween)
{
    // Advance relies on finite, non-negative times: a NaN or infinite duration would never be
    // reached. At 0 the tween completes on the first step that gets past its delay.
    if (!std::isfinite(tween->duration) || tween->duration < 0) tween->duration = 0;
    if (!std::isfinite(tween->options.delay) || tween->options.delay < 0) tween->options.delay = 0;
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    m_slots[index].tween = std::move(tween);
    // Freed slots are reused, so slot numbers say nothing about age; this list alone keeps the
    // creation order.
    m_order.push_back(index);
    return TweenHandle(m_serial, index, m_slots[index].generation);
}

// Null unless owner, slot and generation all match and the tween is not dead. A tween that ended
// during a step is therefore gone for callers while its slot is still held.
Tweener::Tween* Tweener::Find(const TweenHandle& handle) const
{
    if (handle.m_owner != m_serial || handle.m_index >= m_slots.size()) return nullptr;
    const Slot& slot = m_slots[handle.m_index];
    if (slot.generation != handle.m_generation || !slot.tween || slot.tween->dead) return nullptr;
    return slot.tween.get();
}

bool Tweener::IsActive(const TweenHandle& handle) const { return Find(handle) != nullptr; }

std::size_t Tweener::ActiveCount() const
{
    return static_cast<std::size_t>(std::count_if(m_order.begin(), m_order.end(), [this](std::uint32_t index) {
        return m_slots[index].tween && !m_slots[index].tween->dead;
    }));
}

// With `complete`, the tween jumps to its end value and runs its callbacks, even if its delay is
// not over; otherwise it stops where it is and calls nothing.
void Tweener::Kill(const TweenHandle& handle, bool complete)
{
    Tween* tween = Find(handle);
    if (tween == nullptr) return;
    if (complete) {
        Complete(*tween);
    } else {
        tween->dead = true;
    }
    ReleaseDead();
}

void Tweener::KillWhere(std::uint32_t index, std::uint32_t generation, bool complete)
{
    // A completion callback may add tweens, which can reallocate m_order. The copy keeps the loop
    // valid and leaves those new tweens running, even if they have the same target.
    const std::vector<std::uint32_t> order = m_order;
    for (std::uint32_t slot : order) {
        Tween* tween = m_slots[slot].tween.get();
        if (tween == nullptr || tween->dead || tween->targetGeneration != generation || tween->targetIndex != index)
            continue;
        if (complete) {
            Complete(*tween);
        } else {
            tween->dead = true;
        }
    }
    ReleaseDead();
}

void Tweener::KillTarget(const Component& target, bool complete)
{
    KillWhere(target.TrackingIndex(), target.TrackingGeneration(), complete);
}

// Reaches the tweens of LocalMove and LocalMoveY, which are tied to the transform.
void Tweener::KillTarget(const Transform& target, bool complete)
{
    KillWhere(target.TrackingIndex(), target.TrackingGeneration(), complete);
}

// Writes `to` itself instead of an eased value, so the end is exact whatever the ease.
void Tweener::Complete(Tween& tween)
{
    // Marked first: a callback that kills it again, or asks whether it runs, finds it gone.
    tween.dead = true;
    // A lost target gets no last write, and onComplete does not run either.
    if (tween.TargetGone()) return;
    // A count, not a flag: OnFrame already holds one when it comes here through Advance, and a
    // callback may complete further tweens.
    ++m_stepping;
    // A tween completed before its first step still runs its getter, so that a setter using what
    // the getter stored, as in LocalMove, finds it filled.
    if (!tween.started) {
        tween.started = true;
        if (tween.getter) InvokeGuarded("Tween start", [&] { tween.from = tween.getter(); });
    }
    if (tween.setter) InvokeGuarded("Tween step", [&] { tween.setter(tween.to); });
    if (tween.options.onUpdate) InvokeGuarded("Tween step", tween.options.onUpdate);
    if (tween.options.onComplete) InvokeGuarded("Tween complete", tween.options.onComplete);
    --m_stepping;
}

// Time past the delay counts at once. With a delay of 1, a duration of 2 and 1.5 elapsed, active
// is 0.5 and progress 0.25; from 10 to 20 that gives 12.5 linear, or 10.625 with InQuad.
void Tweener::Advance(Tween& tween, float delta)
{
    if (tween.TargetGone()) {
        tween.dead = true;
        return;
    }
    tween.elapsed += delta;
    const float active = tween.elapsed - tween.options.delay;
    if (active < 0) return;
    // Tested before the division below, so a duration of 0 never divides.
    if (active >= tween.duration) {
        Complete(tween);
        return;
    }
    if (!tween.started) {
        tween.started = true;
        if (tween.getter) InvokeGuarded("Tween start", [&] { tween.from = tween.getter(); });
        // The getter may have killed this tween; then nothing more is written.
        if (tween.dead) return;
    }
    const float value = tween.from + (tween.to - tween.from) * Evaluate(tween.options.ease, active / tween.duration);
    if (tween.setter) InvokeGuarded("Tween step", [&] { tween.setter(value); });
    if (!tween.dead && tween.options.onUpdate) InvokeGuarded("Tween step", tween.options.onUpdate);
}

void Tweener::OnFrame()
{
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // While this is above 0 no slot is released and m_order cannot shrink, so the positions below
    // stay valid whatever the callbacks kill.
    ++m_stepping;
    // Tweens made during this pass wait for the next frame.
    const std::size_t count = m_order.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up by index each time, since a callback that adds tweens may reallocate both
        // lists.
        Tween* tween = m_slots[m_order[i]].tween.get();
        if (tween == nullptr || tween->dead) continue;
        Advance(*tween, tween->options.unscaledTime ? unscaled : scaled);
    }
    --m_stepping;
    ReleaseDead();
}

// The new generation makes every handle to the old tween fail in Find before the slot is reused.
// The caller must also take the index out of m_order.
void Tweener::Release(std::uint32_t index)
{
    Slot& slot = m_slots[index];
    slot.tween.reset();
    // A slot whose generation would wrap is retired, so that no old handle matches again.
    if (++slot.generation == 0) return;
    m_free.push_back(index);
}

void Tweener::ReleaseDead()
{
    // Inside a step this does nothing; the release at the end of OnFrame, or of the outermost
    // Kill, picks up what was marked.
    if (m_stepping > 0) return;
    std::erase_if(m_order, [this](std::uint32_t index) {
        // Each listed slot holds a tween: Add fills it before listing it, and Release runs only as
        // its index leaves the list.
        if (!m_slots[index].tween->dead) return false;
        Release(index);
        return true;
    });
}

}  // namespace Engine
