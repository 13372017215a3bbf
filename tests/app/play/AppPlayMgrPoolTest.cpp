// The game-play pools: the group lives from the app-play step to the procedure's leave; pools
// made once per template; spawning from a missing pool logs and gives null; a whole pool given
// back at once, a missing one logged.
#include "app/component/ScenePoolComponent.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/pool/PoolGroupTable.h"
#include "tests/app/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillborne::App::Testing {
namespace {

using AppComponent::AppBoot;

// Runs pool cases against a booted play manager: a case loads the records, enters the app-play
// step, which makes the pool group, then creates pools from small in-memory templates and spawns
// or gives back objects. The pools belong to that group, so the step has to be entered before
// CreatePool, and leaving it takes them away. Failures show as a null result together with an
// error line in the fixture's log.
class AppPlayMgrPoolTest : public PlayTest {
protected:
    // The name serves as template name and as JSON "name", and is the key of the pool in later
    // calls. It is put into the text unescaped, so it must hold no quote or backslash.
    static std::shared_ptr<Engine::SceneObjectTemplate> Template(const std::string& name)
    {
        std::string error;
        auto made = Engine::SceneObjectTemplate::FromJson(name, R"({"name": ")" + name + R"(", "components": []})", error);
        EXPECT_NE(made, nullptr) << error;
        return made;
    }
};

TEST_F(AppPlayMgrPoolTest, TheGroupLivesFromTheAppPlayStepToTheLeaveAndPoolsAreMadeOncePerTemplate)
{
    // Without consent the step skips the privacy analytics and the permission request, but it
    // still makes the group.
    LoadRecordsWithConsent(false);
    AppPlayMgr& play = AppPlayMgr::Instance();
    EXPECT_EQ(play.GamePlayPoolGroup(), nullptr);
    play.OnEnterProcedureAppPlay();
    Engine::PoolGroup* group = play.GamePlayPoolGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group, AppBoot::Pool->GetPoolByName("GamePlayGroup"));
    // Beside the default group, under the pool root.
    ASSERT_NE(group->sceneObject().Parent(), nullptr);
    EXPECT_EQ(group->sceneObject().Parent()->name(), AppBoot::PoolRootName);

    std::vector<std::string> ready;
    auto coin = Template("Coin");
    play.CreatePool(coin, 2, [&](const std::string& name) { ready.push_back(name); });
    // The pool exists by now, so the preload of 5 is dropped while the callback still runs: two
    // "Coin" entries, yet 2 idle objects.
    play.CreatePool(coin, 5, [&](const std::string& name) { ready.push_back(name); });
    play.CreatePool(Template("Gem"), 0);
    EXPECT_EQ(ready, (std::vector<std::string>{"Coin", "Coin"}));
    EXPECT_TRUE(play.CheckHasPool("Coin"));
    EXPECT_TRUE(play.CheckHasPool("Gem"));
    EXPECT_EQ(group->GetPool("Coin")->IdleCount(), 2) << "the first preload stands";

    play.ReleasePool("Gem");
    EXPECT_FALSE(play.CheckHasPool("Gem"));

    play.OnLeaveProcedureAppPlay();
    EXPECT_EQ(play.GamePlayPoolGroup(), nullptr);
    // The table is asked as well, since a null from the manager alone would not show that the
    // group itself is gone.
    EXPECT_FALSE(Engine::PoolGroupTable::Instance().Contains("GamePlayGroup"));
    EXPECT_FALSE(play.CheckHasPool("Coin"));
    EXPECT_EQ(play.SpawnAssets("Coin"), nullptr);
    EXPECT_TRUE(Logged("不存在 Coin 的对象池"));
}

TEST_F(AppPlayMgrPoolTest, SpawningFromAMissingPoolLogsAndGivesNullAndAWholePoolGoesBackAtOnce)
{
    LoadRecordsWithConsent(false);
    AppPlayMgr& play = AppPlayMgr::Instance();
    play.OnEnterProcedureAppPlay();
    // With no preload, the three spawns below have to make their objects, which explains the 3
    // idle ones at the end.
    play.CreatePool(Template("Coin"), 0);
    // Lines from the set-up and the step are dropped so that Errors() can be compared as a whole.
    PlayLog().Clear();

    EXPECT_EQ(play.SpawnAssets("Missing"), nullptr);
    EXPECT_EQ(play.SpawnAssets("Missing", Engine::Vector3{1, 2, 3}), nullptr);
    EXPECT_EQ(PlayLog().Errors(), (std::vector<std::string>{"不存在 Missing 的对象池", "不存在 Missing 的对象池"}));

    Engine::SceneObject* parent = world().CreateObject("Board");
    Engine::Transform* plain = play.SpawnAssets("Coin");
    Engine::Transform* placed = play.SpawnAssets("Coin", Engine::Vector3{1, 2, 3});
    Engine::Transform* child = play.SpawnAssets("Coin", parent->transform());
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(placed->position(), (Engine::Vector3{1, 2, 3}));
    EXPECT_EQ(child->sceneObject().Parent(), parent);
    auto pool = play.GamePlayPoolGroup()->GetPool("Coin");
    EXPECT_EQ(pool->SpawnedCount(), 3);

    play.DespawnAssets(*plain);
    EXPECT_EQ(pool->SpawnedCount(), 2);
    // One of the three objects went back by itself above; this returns the other 2, including the
    // one under the board, giving 0 spawned and 3 idle.
    play.DespawnTemplatePool("Coin");
    EXPECT_EQ(pool->SpawnedCount(), 0);
    EXPECT_EQ(pool->IdleCount(), 3);

    PlayLog().Clear();
    play.DespawnTemplatePool("Missing");
    EXPECT_EQ(PlayLog().Errors(), std::vector<std::string>{"不存在 Missing 的对象池"});
}

}  // namespace
}  // namespace Quillborne::App::Testing
