// The random source of game code: engine draws with a listener, replay of a given list,
// and the FixRandom generator.
#include "kernel/utility/RandomService.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/engine/Random.h"

#include <cstdint>
#include <utility>

namespace Quillborne::Framework {

// Serves random integers from one of two sources chosen by a shared flag: engine draws, which are
// reported to the listener, or numbers taken from a supplied list, which are not. SetRandomList
// switches to the list and Reset switches back. FixRandom stands apart, computing its own sequence
// from its parameters and seed.
RandomHandel& RandomService::OnRandomCreat() { return s_onRandomCreat; }

void RandomService::SetRandomList(std::shared_ptr<RandomList> list)
{
    // The list is shared, not copied, so replay also removes numbers from the caller's list.
    s_randomList = std::move(list);
    s_isFixedRandom = true;
}

int RandomService::GetRandomListCount() { return s_randomList ? static_cast<int>(s_randomList->size()) : 0; }

// During replay the bounds are ignored: the listed number comes back as it stands.
int RandomService::GetRand(int min, int max) { return s_isFixedRandom ? GetFixedRandom() : Draw(min, max); }

int RandomService::Range(int min, int max) { return GetRand(min, max); }

int RandomService::GetRandReal(int min, int max)
{
    if (s_isFixedRandom) return GetFixedRandom();
    // The inclusive draw: max + 1 would overflow for max == INT_MAX.
    const int random = Engine::Random::RangeInclusive(min, max);
    DispatchRandom(random);
    return random;
}

float RandomService::Range01()
{
    // The exclusive bound 10001 lets 10000 come up, so 1.0 is reachable; a listed 2500 gives 0.25.
    const int random = s_isFixedRandom ? GetFixedRandom() : Draw(0, 10001);
    return static_cast<float>(random) / 10000.0f;
}

int RandomService::GetFixedRandom()
{
    // Running out does not end replay; draws throw until a new list is set or Reset is called.
    if (!s_randomList || s_randomList->empty())
        throw QuillborneFrameworkException("RandomService Exception no RandomList!");
    const int random = s_randomList->front();
    s_randomList->erase(s_randomList->begin());
    return random;
}

void RandomService::DispatchRandom(int random)
{
    if (s_onRandomCreat) s_onRandomCreat(random);
}

void RandomService::Reset()
{
    s_onRandomCreat.Clear();
    s_isFixedRandom = false;
    // A fresh list, rather than clearing the old one, leaves the caller's list untouched.
    s_randomList = std::make_shared<RandomList>();
}

int RandomService::Draw(int min, int maxExclusive)
{
    const int random = Engine::Random::Range(min, maxExclusive);
    DispatchRandom(random);
    return random;
}

// ---- FixRandom ----

void RandomService::FixRandom::SetFixRandomParm(int a, int b, int c)
{
    // Checked before any assignment, so a rejected call keeps the previous parameters.
    if (c == 0) throw QuillborneFrameworkException("FixRandom modulus must not be zero.");
    m_randomA = a;
    m_randomB = b;
    m_randomC = c;
}

int RandomService::FixRandom::GetFixRandom()
{
    const auto product = static_cast<std::uint32_t>(m_randomA) * static_cast<std::uint32_t>(m_RandomSeed) +
                         static_cast<std::uint32_t>(m_randomB);
    const auto dividend = static_cast<std::int32_t>(product);
    // |x rem c| is |x| mod |c|; on magnitudes it also holds for INT_MIN rem -1, which overflows int.
    const auto magnitude = [](std::int32_t v) {
        return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    };
    // With a=5, b=3, c=16 and seed 7, 38 % 16 stores 6 as the next seed.
    m_RandomSeed = static_cast<int>(magnitude(dividend) % magnitude(m_randomC));
    return m_RandomSeed;
}

int RandomService::FixRandom::Range(int min, int max)
{
    // An empty range returns without advancing the seed.
    if (min >= max) return min;
    const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    const std::uint32_t offset = static_cast<std::uint32_t>(GetFixRandom()) % span;
    return static_cast<int>(static_cast<std::uint32_t>(min) + offset);
}

}  // namespace Quillborne::Framework
