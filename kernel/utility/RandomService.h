// The random source of game code: engine draws reported to a listener, or a replay of
// numbers given beforehand (a recorded fight played back). FixRandom is a separate,
// seedable generator with constants of its own. Main thread only.
#pragma once

#include "kernel/utility/CallBack.h"

#include <memory>
#include <vector>

namespace Quillborne::Framework {

using RandomHandel = CallBack<int>;

class RandomService {
public:
    using RandomList = std::vector<int>;

    RandomService() = delete;

    // Hears every engine draw, not the replayed numbers.
    static RandomHandel& OnRandomCreat();

    // Keeps the caller's list (shared, not copied: numbers the caller adds later are replayed
    // too) and replays from it for the rest of the process. A null list counts as empty.
    static void SetRandomList(std::shared_ptr<RandomList> list);
    static int GetRandomListCount();

    // In replay mode every draw takes the next replayed number, whatever the bounds, and throws
    // QuillborneFrameworkException "RandomService Exception no RandomList!" when none is left.
    // [min, max) from the engine; min when the range is empty.
    static int GetRand(int min, int max);
    static int Range(int min, int max);
    // [min, max] from the engine, max included.
    static int GetRandReal(int min, int max);
    // An engine number in [0, 10000] divided by 10000.
    static float Range01();
    static int GetFixedRandom();
    static void DispatchRandom(int random);

    // Back to the state at start: engine draws, no listener, no list.
    static void Reset();

    class FixRandom {
    public:
        explicit FixRandom(int seed) : m_RandomSeed(seed) {}

        void SetFixRandomSeed(int seed) { m_RandomSeed = seed; }
        // A zero modulus has no remainder: it throws QuillborneFrameworkException and the
        // constants stay as they were.
        void SetFixRandomParm(int a, int b, int c);
        // state = |(a * state + b) rem c| with 32-bit wrap-around; returns the new state.
        int GetFixRandom();
        // [min, max); min, without a step, when the range is empty.
        int Range(int min, int max);

    private:
        int m_RandomSeed;
        int m_randomA = 9301;
        int m_randomB = 49297;
        int m_randomC = 233280;
    };

private:
    static int Draw(int min, int maxExclusive);

    static inline RandomHandel s_onRandomCreat;
    static inline bool s_isFixedRandom = false;
    static inline std::shared_ptr<RandomList> s_randomList = std::make_shared<RandomList>();
};

}  // namespace Quillborne::Framework
