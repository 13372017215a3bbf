// A value curve over time: keys with a value and in and out slopes, joined by cubic Hermite
// segments; before the first key and after the last the curve holds the end values.
#pragma once

#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; of two at one time the first given stays.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd): both slopes are the
    // line's (0 when the two times are equal).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }
    // Misuse (out_of_range) outside the keys.
    const Keyframe& operator[](int index) const;

    // The index of the new key; -1, nothing added, when a key already stands at its time.
    int AddKey(Keyframe key);
    // Replaces the key at `index` by `key` and returns where it ends up in time order. When
    // another key stands at the new time, the moved key keeps its old time. Misuse
    // (out_of_range) outside the keys.
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);

    // 0 without keys.
    float Evaluate(float time) const;

private:
    int Checked(int index) const;
    int Insert(const Keyframe& key);

    std::vector<Keyframe> m_keys;  // by time, no two at one time
};

}  // namespace Engine
