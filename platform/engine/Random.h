// The engine's uniform random integers. The seed is settable so that tests can replay a
// sequence; draws are not synchronised (main thread only, as the rest of the engine).
#pragma once

#include <cstdint>

namespace Engine {

class Random {
public:
    Random() = delete;

    // Uniform in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform in [min, max], for bounds where max + 1 would not fit; min when max < min.
    // Takes the same draws as Range(min, max + 1) wherever that fits.
    static int RangeInclusive(int min, int max);
    // Restarts the sequence: the same seed gives the same numbers.
    static void SetSeed(int seed);
};

}  // namespace Engine
