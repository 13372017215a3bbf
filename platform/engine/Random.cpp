// The engine's generator: 64-bit mixing of a counter (splitmix64), with rejection so that
// every value of a range is equally likely.
#include "platform/engine/Random.h"

#include <random>

namespace Engine {
namespace {

std::uint64_t SeedFromDevice()
{
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::uint64_t& State()
{
    static std::uint64_t state = SeedFromDevice();
    return state;
}

std::uint64_t Next()
{
    std::uint64_t z = (State() += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Uniform in [0, count) for 1 <= count <= 2^32.
std::uint64_t Below(std::uint64_t count)
{
    // Draws at or above the largest multiple of count would favour the low values.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % count;
    std::uint64_t draw = Next();
    while (draw >= limit) draw = Next();
    return draw % count;
}

int Offset(int min, std::uint64_t count)
{
    // Unsigned arithmetic wraps where min + offset would overflow int on the way.
    return static_cast<int>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(Below(count)));
}

}  // namespace

int Random::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min) return min;
    const auto count = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return Offset(min, count);
}

int Random::RangeInclusive(int min, int max)
{
    if (max < min) return min;
    const auto count = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min + 1);
    return Offset(min, count);
}

void Random::SetSeed(int seed) { State() = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)); }

}  // namespace Engine
