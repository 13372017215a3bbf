// Handles by slot and generation: a destroyed object reads as gone, a reused slot never
// answers to an old handle, and destroyed objects give their slots back.
#include "tests/platform/engine/Recorder.h"
#include "tests/support/EngineFixture.h"

#include "platform/engine/BlockPool.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ObjectHandles = EngineTest;

// An empty component is enough here, because these tests look at its slot and address and not at
// its contents.
class Plain : public Engine::Component {};

TEST_F(ObjectHandles, AReusedSlotNeverAnswersToAHandleOfTheObjectThatHeldItBefore)
{
    Engine::SceneObject* first = world().CreateObject("first");
    const auto old = first->Handle();
    // The slot number is copied before the destroy, since first must not be dereferenced
    // afterwards.
    const std::uint32_t slot = first->TrackingIndex();
    world().DestroyImmediate(first);

    Engine::SceneObject* second = world().CreateObject("second");
    ASSERT_EQ(second->TrackingIndex(), slot) << "the freed slot is the next one handed out";
    EXPECT_FALSE(old.IsAlive());
    EXPECT_EQ(old.Get(), nullptr);
    // Both handles name the same slot at this point, so they can differ only by generation.
    EXPECT_FALSE(old == second->Handle());
    EXPECT_EQ(second->Handle().Get(), second);
}

TEST_F(ObjectHandles, AnObjectMadeInTheStorageOfADestroyedOneNeverAnswersToItsHandles)
{
    Engine::SceneObject* first = world().CreateObject("first");
    Plain* firstPart = first->AddComponent<Plain>();
    const auto oldObject = first->Handle();
    const auto oldComponent = firstPart->Handle();
    world().DestroyImmediate(first);

    Engine::SceneObject* second = world().CreateObject("second");
    Plain* secondPart = second->AddComponent<Plain>();
    // Without pooling the allocator may return other addresses, so the sameness of the blocks is
    // asserted for pooled builds alone. The handle checks below hold either way.
    if (Engine::BlockPool::kPooled) {
        // Pooled storage hands the freed blocks out first: same addresses, same slots.
        ASSERT_EQ(second, first);
        ASSERT_EQ(secondPart, firstPart);
    }
    // With the address and the slot both reused, a stale handle that compared just those would
    // hand back the new object.
    EXPECT_EQ(oldObject.Get(), nullptr);
    EXPECT_EQ(oldComponent.Get(), nullptr);
    EXPECT_EQ(second->Handle().Get(), second);
    EXPECT_EQ(secondPart->Handle().Get(), secondPart);
}

TEST_F(ObjectHandles, AComponentHandleServesAsAHandleOfItsBaseAndGoesWithTheComponent)
{
    std::vector<std::string> journal;
    Engine::SceneObject* object = world().CreateObject("hero");
    Recorder* recorder = object->AddComponent<Recorder>(journal, "r");
    const Engine::ObjectHandle<Recorder> typed(recorder);
    // A handle of the derived type converts to one of its base and stays equal to a handle taken
    // from the component itself.
    const Engine::ObjectHandle<Engine::Component> base = typed;
    const Engine::ObjectHandle<Engine::Trackable> any(object);
    EXPECT_EQ(base.Get(), recorder);
    EXPECT_TRUE(base == recorder->Handle());
    EXPECT_TRUE(any.IsAlive());

    // Destroying the component alone must end both of its handles, the converted one included,
    // while the owner's handle lives on until the owner is destroyed too.
    world().DestroyImmediate(recorder);
    EXPECT_FALSE(typed.IsAlive());
    EXPECT_FALSE(base.IsAlive());
    EXPECT_TRUE(any.IsAlive()) << "the object outlives its component";
    world().DestroyImmediate(object);
    EXPECT_FALSE(any.IsAlive());
}

TEST_F(ObjectHandles, DestroyedObjectsAndComponentsGiveTheirSlotsBack)
{
    // The count is taken first because the world may already hold live entries; the later checks
    // are relative to it.
    const std::uint32_t before = Engine::TrackingTable::LiveCount();
    std::vector<std::string> journal;
    for (int round = 0; round < 3; ++round) {
        std::vector<Engine::SceneObject*> made;
        for (int i = 0; i < 100; ++i) {
            made.push_back(world().CreateObject("item"));
            made.back()->AddComponent<Recorder>(journal, "r");
        }
        // An object and its component take one slot apiece, so 100 objects with one Recorder make
        // 200.
        EXPECT_EQ(Engine::TrackingTable::LiveCount(), before + 200);
        // Destroy is followed by a Step before the count is read. A component slot that was not
        // returned would leave the count 100 too high after the first round, and the repeated
        // rounds show that reused slots are returned as well.
        for (Engine::SceneObject* object : made) world().Destroy(object);
        Step();
        EXPECT_EQ(Engine::TrackingTable::LiveCount(), before);
    }
}

TEST_F(ObjectHandles, HandlesOfADestroyedWorldsObjectsReadAsGone)
{
    // Declared outside the block so that the handle outlives the world its object belongs to.
    Engine::ObjectHandle<Engine::SceneObject> kept;
    {
        Engine::WorldOptions options;
        options.dataRoot = dataRoot() / "second";
        Engine::World second(options);
        kept = second.CreateObject("short-lived")->Handle();
        EXPECT_TRUE(kept.IsAlive());
    }
    // The object's world is gone by now, so the answer has to come without touching the object's
    // memory.
    EXPECT_FALSE(kept.IsAlive());
    EXPECT_EQ(kept.Get(), nullptr);
}

}  // namespace
