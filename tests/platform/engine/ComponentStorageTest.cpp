// Components of every size live in pooled or heap storage without touching each other, an
// over-aligned one keeps its alignment, and a constructor that throws adds nothing.
#include "tests/support/EngineFixture.h"

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using ComponentStorage = EngineTest;

// A component carrying `Bytes` of payload stamped with one value.
template <std::size_t Bytes>
class Payload : public Engine::Component {
public:
    explicit Payload(unsigned char stamp) { payload.fill(stamp); }
    bool Intact(unsigned char stamp) const
    {
        return std::all_of(payload.begin(), payload.end(), [stamp](unsigned char b) { return b == stamp; });
    }
    std::array<unsigned char, Bytes> payload{};
};

class alignas(64) Aligned : public Engine::Component {
public:
    std::array<float, 16> lanes{};
};

class Refuses : public Engine::Component {
public:
    Refuses() { throw std::runtime_error("no"); }
};

TEST_F(ComponentStorage, ComponentsOfEverySizeKeepTheirOwnContents)
{
    // Sizes on both sides of the pooled range, several of each, made and destroyed interleaved.
    struct Made {
        Engine::SceneObject* object;
        unsigned char stamp;
    };
    std::vector<Made> made;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i) {
            Engine::SceneObject* object = world().CreateObject("item");
            const auto stamp = static_cast<unsigned char>(made.size());
            object->AddComponent<Payload<1>>(stamp);
            object->AddComponent<Payload<100>>(stamp);
            object->AddComponent<Payload<230>>(stamp);
            object->AddComponent<Payload<1000>>(stamp);
            made.push_back({object, stamp});
        }
        // Every other object goes, so that the next round fills the gaps.
        for (std::size_t i = 0; i < made.size(); ++i) {
            if (i % 2 == 0) world().DestroyImmediate(made[i].object);
        }
        std::vector<Made> kept;
        for (std::size_t i = 0; i < made.size(); ++i)
            if (i % 2 == 1) kept.push_back(made[i]);
        made = kept;
    }
    for (const Made& m : made) {
        EXPECT_TRUE(m.object->GetComponent<Payload<1>>()->Intact(m.stamp));
        EXPECT_TRUE(m.object->GetComponent<Payload<100>>()->Intact(m.stamp));
        EXPECT_TRUE(m.object->GetComponent<Payload<230>>()->Intact(m.stamp));
        EXPECT_TRUE(m.object->GetComponent<Payload<1000>>()->Intact(m.stamp));
    }
}

TEST_F(ComponentStorage, AnOverAlignedComponentKeepsItsAlignment)
{
    for (int i = 0; i < 8; ++i) {
        Aligned* aligned = world().CreateObject("simd")->AddComponent<Aligned>();
        ASSERT_NE(aligned, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
        aligned->lanes.fill(1.0f);
    }
}

TEST_F(ComponentStorage, AConstructorThatThrowsAddsNothingAndTheObjectGoesOn)
{
    Engine::SceneObject* object = world().CreateObject("host");
    EXPECT_THROW(object->AddComponent<Refuses>(), std::runtime_error);
    EXPECT_EQ(object->GetComponent<Engine::Component>(), nullptr);
    EXPECT_NE(object->AddComponent<Payload<8>>(static_cast<unsigned char>(7)), nullptr);
    Step();
    EXPECT_TRUE(object->GetComponent<Payload<8>>()->Intact(7));
}

}  // namespace
