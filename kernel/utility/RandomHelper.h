// The process-wide linear congruential generator of the kernel: int, long and float ranges
// from one shared sequence, and seeded draws that leave that sequence where it was.
// Main thread only, like the rest of the kernel: nothing here is synchronised.
#pragma once

#include <cstdint>

namespace Quillborne::Framework {

class RandomHelper {
public:
    RandomHelper() = delete;

    // The generator state; starts from the low 32 bits of the local date and time in
    // 100-nanosecond ticks since 0001-01-01.
    static std::int32_t seed;
    static constexpr float precisionFactor = 1.0f / 65535;

    // Each call steps the sequence once, whatever the bounds. An empty or inverted range gives min.
    // [min, max). Spans wider than int (INT_MIN to INT_MAX) wrap in unsigned arithmetic: the
    // result stays in range but reaches only the first 2^31 values past min.
    static int Range(int min, int max);
    // [min, max), the same with a 64-bit remainder.
    static std::int64_t Range(std::int64_t min, std::int64_t max);
    // [min, max], max included; min also when a bound is not a number.
    static float Range(float min, float max);

    // Computed from newSeed alone: the same arguments always give the same number, and the
    // shared sequence does not move.
    static int Range(int min, int max, int newSeed);
    static float Range(float min, float max, int newSeed);

    // One generator step applied to inputSeed.
    static int CalSeed(int inputSeed);
};

}  // namespace Quillborne::Framework
