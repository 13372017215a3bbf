// The shared generator: state = state * 214013 + 2531011 with 32-bit wrap-around, done in
// unsigned arithmetic because signed overflow is undefined in C++.
#include "kernel/utility/RandomHelper.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace Quillborne::Framework {
namespace {

std::int32_t Step(std::int32_t state)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(state) * 214013u + 2531011u);
}

// Never negative: the shift copies the sign bit into the bits the XOR clears.
std::int32_t Mixed(std::int32_t state) { return state ^ (state >> 15); }

std::int32_t LocalTicks()
{
    using namespace std::chrono;
    constexpr std::int64_t ticksAtUnixEpoch = 621355968000000000;  // 100 ns ticks from 0001-01-01
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const std::int64_t sinceEpoch = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                                        now.time_since_epoch()).count();
    const std::int64_t ticks = ticksAtUnixEpoch + sinceEpoch + std::int64_t{local.tm_gmtoff} * 10'000'000;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks));
}

int IntRange(std::int32_t& state, int min, int max)
{
    state = Step(state);
    if (min >= max) return min;
    const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    const std::uint32_t offset = static_cast<std::uint32_t>(Mixed(state)) % span;
    return static_cast<int>(static_cast<std::uint32_t>(min) + offset);
}

std::int64_t LongRange(std::int32_t& state, std::int64_t min, std::int64_t max)
{
    state = Step(state);
    if (min >= max) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
    const std::uint64_t offset = static_cast<std::uint64_t>(Mixed(state)) % span;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + offset);
}

float FloatRange(std::int32_t& state, float min, float max)
{
    state = Step(state);
    if (!(max > min)) return min;
    const float weight = RandomHelper::precisionFactor * static_cast<float>(static_cast<std::uint32_t>(state) >> 16);
    const float span = max - min;
    float value;
    if (std::isfinite(span)) {
        value = min + span * weight;
    } else {
        // Finite bounds further apart than the largest float: a double holds the span. An
        // infinite bound leaves inf * 0 or inf - inf, which is not a number.
        value = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * weight);
        if (std::isnan(value)) return min;
    }
    return value > max ? max : value;
}

}  // namespace

std::int32_t RandomHelper::seed = LocalTicks();

int RandomHelper::Range(int min, int max) { return IntRange(seed, min, max); }

std::int64_t RandomHelper::Range(std::int64_t min, std::int64_t max) { return LongRange(seed, min, max); }

float RandomHelper::Range(float min, float max) { return FloatRange(seed, min, max); }

int RandomHelper::Range(int min, int max, int newSeed)
{
    std::int32_t state = newSeed;
    return IntRange(state, min, max);
}

float RandomHelper::Range(float min, float max, int newSeed)
{
    std::int32_t state = newSeed;
    return FloatRange(state, min, max);
}

int RandomHelper::CalSeed(int inputSeed) { return Step(inputSeed); }

}  // namespace Quillborne::Framework
