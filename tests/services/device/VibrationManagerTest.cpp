// The vibration module: the global switch, the transient haptic's values, the preset numbers
// (whose table order differs from the operations' order), and the routine host passed along.
#include "services/device/VibrationManager.h"

#include "platform/device/Haptics.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "tests/support/EngineFixture.h"

#include <utility>
#include <vector>

namespace Quillborne::Framework::Vibration {
namespace {

// An empty component is enough, since the tests only compare its address with the host passed to
// the haptics.
class Host final : public Engine::Component {};

// The engine fixture must be set up first, because the host is created in its world. The world
// owns the host and the fixture keeps a plain pointer. Init comes before any operation, so the
// plays carry this host.
class VibrationManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::Haptics::Reset();
        host = world().CreateObject("AppBoot")->AddComponent<Host>();
        manager.Init(host);
    }
    void TearDown() override
    {
        Engine::Haptics::Reset();
        EngineTest::TearDown();
    }

    VibrationManager manager;
    Host* host = nullptr;
};

TEST_F(VibrationManagerTest, EachPresetPassesItsNumberWithRumbleOnTheDefaultControllerAndNoFallback)
{
    // The rows follow the order in which the operations are called, and the numbers do not: Rigid
    // and Soft give 7 and 8 before Light, Medium and Heavy give 4, 5 and 6. Numbering the
    // operations by their position would therefore be wrong from Rigid on.
    const std::pair<void (VibrationManager::*)(), int> cases[] = {
        {&VibrationManager::Preset_Selection, 0}, {&VibrationManager::Preset_Success, 1},
        {&VibrationManager::Preset_Warning, 2},   {&VibrationManager::Preset_Failure, 3},
        {&VibrationManager::Preset_Rigid, 7},     {&VibrationManager::Preset_Soft, 8},
        {&VibrationManager::Preset_Light, 4},     {&VibrationManager::Preset_Medium, 5},
        {&VibrationManager::Preset_Heavy, 6},
    };
    for (const auto& [operation, number] : cases) (manager.*operation)();
    const auto plays = Engine::Haptics::Plays();
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(plays.size(), std::size(cases));
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_FALSE(plays[i].transient);
        EXPECT_EQ(plays[i].preset, cases[i].second) << i;
        EXPECT_FALSE(plays[i].fallbackToVibrate);
        EXPECT_TRUE(plays[i].rumble);
        EXPECT_EQ(plays[i].controllerId, VibrationManager::DefaultControllerId);
        EXPECT_EQ(plays[i].host, host);
    }
}

TEST_F(VibrationManagerTest, TuneSlightPassesIntensityAndSharpnessUnchanged)
{
    // The two values differ, so exchanged arguments would show. Both are exact in binary (3/8 and
    // 13/16), so plain equality holds.
    manager.Tune_Slight(0.375f, 0.8125f);
    const auto plays = Engine::Haptics::Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].transient);
    EXPECT_EQ(plays[0].intensity, 0.375f);
    EXPECT_EQ(plays[0].sharpness, 0.8125f);
    EXPECT_TRUE(plays[0].rumble);
    EXPECT_EQ(plays[0].host, host);
}

TEST_F(VibrationManagerTest, TheSwitchTurnsTheFacilitysHapticsOffAndOn)
{
    // The switch is held by Haptics and does not stop the manager from passing presets on. The
    // play made while it is off is still recorded, but as not felt, so two plays are expected.
    manager.Set_TurnOffVibration();
    EXPECT_FALSE(Engine::Haptics::hapticsActive());
    manager.Preset_Heavy();
    manager.Set_TurnOnVibration();
    EXPECT_TRUE(Engine::Haptics::hapticsActive());
    manager.Preset_Heavy();
    const auto plays = Engine::Haptics::Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FALSE(plays[0].felt);
    EXPECT_TRUE(plays[1].felt);
}

TEST_F(VibrationManagerTest, ADestroyedHostIsPassedAsNone)
{
    // Destroying the object destroys its component too, and the fixture's host pointer is dangling
    // from here on. The manager must notice this and answer null; the preset is still played,
    // without a host.
    world().DestroyImmediate(&host->sceneObject());
    EXPECT_EQ(manager.routineHost(), nullptr);
    manager.Preset_Success();
    EXPECT_EQ(Engine::Haptics::Plays().at(0).host, nullptr);
}

}  // namespace
}  // namespace Quillborne::Framework::Vibration
