// The hot-update module: obtained through the module registry, forwarding frame and shutdown.
#include "assets/hotfix/HotfixManager.h"

#include "assets/AssetModules.h"
#include "kernel/module/FrameworkBoot.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace Quillborne::Framework;
using Hotfix::IHotfixManager;

// Obtains the hot-update manager from the module registry and drives it through FrameworkBoot, as
// the running program would. Tests set an update or destroy action on the manager, then call
// Update or Shutdown and count what was called and logged. The registry is shared state: SetUp
// registers the asset modules and TearDown shuts them down before the engine goes.
class HotfixManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterAssetModules();
        // Registering a second time must do no harm; the lookup below still has to give a module.
        RegisterAssetModules();
        manager = FrameworkBoot::GetModule<IHotfixManager>();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        // Shutdown runs a destroy action that is still set, and the test's locals are gone by now,
        // so an action that refers to them must have been run or cleared earlier.
        FrameworkBoot::Shutdown();
        EngineTest::TearDown();
    }

    IHotfixManager* manager = nullptr;
};

TEST_F(HotfixManagerTest, TheModuleRunsAtPrioritySevenEveryFrame)
{
    // The interface is what callers see; priority and the update flag belong to the module base,
    // reached by a cast.
    auto* module = dynamic_cast<QuillborneFrameworkModule*>(manager);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Priority(), 7);
    EXPECT_TRUE(module->NeedUpdate());
    // A repeated lookup gives the same object, not a new module.
    EXPECT_EQ(FrameworkBoot::GetModule<IHotfixManager>(), manager);
}

TEST_F(HotfixManagerTest, WithoutActionsTheFrameAndShutdownDoNothing)
{
    FrameworkBoot::Update(0.125f, 0.25f);
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 0);
}

TEST_F(HotfixManagerTest, OnlyTheLastUpdateActionIsCalledWithBothFrameTimes)
{
    std::vector<std::pair<float, float>> first;
    std::vector<std::pair<float, float>> second;
    manager->SetHotfixUpdateAction([&](float scaled, float real) { first.emplace_back(scaled, real); });
    manager->SetHotfixUpdateAction([&](float scaled, float real) { second.emplace_back(scaled, real); });
    FrameworkBoot::Update(0.125f, 0.25f);
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(second.size(), 1u);
    // Exact comparison works because both values are representable in binary and are passed on
    // unchanged.
    EXPECT_EQ(second[0], std::make_pair(0.125f, 0.25f));

    // An empty action clears the earlier one, so the next frame adds no call.
    manager->SetHotfixUpdateAction({});
    FrameworkBoot::Update(0.125f, 0.25f);
    EXPECT_EQ(second.size(), 1u);
}

TEST_F(HotfixManagerTest, AnUpdateActionMayReplaceItselfWhileItRuns)
{
    int calls = 0;
    int replacementCalls = 0;
    manager->SetHotfixUpdateAction([&](float, float) {
        ++calls;
        // The assignment replaces the very closure that is running, so the manager has to keep
        // that closure alive until it returns.
        manager->SetHotfixUpdateAction([&](float, float) { ++replacementCalls; });
    });
    FrameworkBoot::Update(0.125f, 0.125f);
    FrameworkBoot::Update(0.125f, 0.125f);
    EXPECT_EQ(calls, 1);
    // The replacement first runs in the second frame; being called in the frame that set it would
    // make this 2.
    EXPECT_EQ(replacementCalls, 1);
}

TEST_F(HotfixManagerTest, AThrowingUpdateActionIsLoggedAndTheFrameGoesOn)
{
    int calls = 0;
    manager->SetHotfixUpdateAction([&](float, float) {
        ++calls;
        throw std::runtime_error("game code fault");
    });
    EXPECT_NO_THROW(FrameworkBoot::Update(0.125f, 0.125f));
    EXPECT_NO_THROW(FrameworkBoot::Update(0.125f, 0.125f));
    // A throw does not remove the action: it is called again in the next frame, and each throw is
    // logged.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 2);
}

TEST_F(HotfixManagerTest, ShutdownCallsTheLastDestroyActionOnceAndSurvivesAThrow)
{
    int first = 0;
    int last = 0;
    manager->SetHotfixOnDestroyAction([&] { ++first; });
    manager->SetHotfixOnDestroyAction([&] {
        ++last;
        throw std::runtime_error("cleanup fault");
    });
    EXPECT_NO_THROW(FrameworkBoot::Shutdown());
    EXPECT_EQ(first, 0);
    // The throw is swallowed and logged, and does not lead to a second call.
    EXPECT_EQ(last, 1);
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1);
    // A second shutdown meets a new, empty module.
    FrameworkBoot::Shutdown();
    EXPECT_EQ(last, 1);
}

}  // namespace
