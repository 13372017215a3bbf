// Keys kept in time order, and the Hermite evaluation between them.
#include "platform/engine/AnimationCurve.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Engine {

// Keeps keys in time order and evaluates a cubic between the two neighbours of a given time.
// Construction, AddKey and MoveKey go through Insert, which finds the place by binary search and
// refuses a second key at the same time; Evaluate relies on that order and on no span being zero.
// Calls that take an index pass it through Checked, which throws before anything changes.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys)
{
    for (const Keyframe& key : keys) (void)AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // Equal times would divide by zero; Insert then refuses the second key, so only the start
    // value remains. From (0, 1) to (2, 5) the slope is 4 / 2 = 2.
    const float slope = timeEnd == timeStart ? 0.0f : (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

int AnimationCurve::Checked(int index) const
{
    if (index < 0 || index >= length())
        throw std::out_of_range("key index " + std::to_string(index) + " outside the " + std::to_string(length()) + " keys");
    return index;
}

const Keyframe& AnimationCurve::operator[](int index) const { return m_keys[static_cast<std::size_t>(Checked(index))]; }

int AnimationCurve::Insert(const Keyframe& key)
{
    const auto place = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                                        [](const Keyframe& held, float time) { return held.time < time; });
    // lower_bound stops at the first key that is not earlier, so a key at the same time can only
    // stand here.
    if (place != m_keys.end() && place->time == key.time) return -1;
    const auto index = place - m_keys.begin();
    m_keys.insert(place, key);
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(Keyframe key) { return Insert(key); }

int AnimationCurve::MoveKey(int index, Keyframe key)
{
    const Keyframe old = m_keys[static_cast<std::size_t>(Checked(index))];
    m_keys.erase(m_keys.begin() + index);
    const int moved = Insert(key);
    if (moved >= 0) return moved;
    // Another key holds the new time. The erase freed the old one, so the second Insert finds it
    // vacant.
    key.time = old.time;
    return Insert(key);
}

void AnimationCurve::RemoveKey(int index) { m_keys.erase(m_keys.begin() + Checked(index)); }

float AnimationCurve::Evaluate(float time) const
{
    if (m_keys.empty()) return 0;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    // The end checks leave time strictly between the first and last keys, so both next and next -
    // 1 are valid.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](float t, const Keyframe& held) { return t < held.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so span scales them to s, which runs 0..1. With flat
    // keys (0, 0) and (2, 4) at time 1, s and h01 are 0.5 and the result is 2.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace Engine
