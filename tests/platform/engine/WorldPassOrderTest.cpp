// The order in which a frame's passes reach components: tree order (parents before children,
// siblings in order, an object's components as added), kept as the tree changes between and
// during passes.
#include "tests/platform/engine/Recorder.h"
#include "tests/support/EngineFixture.h"

#include "platform/engine/SceneObject.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The helpers are public because the Reshape lambdas, which are not members, call them on the
// fixture.
class WorldPassOrder : public EngineTest {
public:
    // Objects a, b, c at the top, each with a component tagged as its name, started.
    void SetUp() override
    {
        EngineTest::SetUp();
        for (const char* name : {"a", "b", "c"}) Add(world().CreateObject(name), name);
        // Gets a, b and c started, so the frames the tests look at already give them updates.
        Step();
    }

    // The tag starts each journal line, as in "a.Update". Actions are keyed by hook name and run
    // extra code inside that hook.
    Recorder* Add(Engine::SceneObject* object, std::string tag, Recorder::Actions actions = {})
    {
        return object->AddComponent<Recorder>(journal, std::move(tag), std::move(actions));
    }
    Engine::SceneObject* Object(const char* name) { return world().Find(name); }
    Engine::World& World() { return world(); }

    // The tags that got an Update in one frame, in order.
    std::vector<std::string> UpdatesOfOneFrame()
    {
        journal.clear();
        Step();
        std::vector<std::string> updates;
        // The dot in ".Update" keeps out "a.LateUpdate" and "a.FixedUpdate"; cutting its 7
        // characters turns "a.Update" into "a".
        for (const std::string& line : journal)
            if (line.ends_with(".Update")) updates.push_back(line.substr(0, line.size() - 7));
        return updates;
    }

    std::vector<std::string> journal;
};

// One change to the tree of a, b and c, and the tags expected in the update order after it. The
// label also becomes the test's name, so it may hold only letters, digits and underscores.
struct Reshape {
    const char* what;
    std::function<void(WorldPassOrder&)> change;
    std::vector<std::string> order;
};

class WorldPassOrderAfter : public WorldPassOrder, public ::testing::WithParamInterface<Reshape> {};

TEST_P(WorldPassOrderAfter, AChangeToTheTreeBetweenFramesShowsInTheNextFramesOrder)
{
    GetParam().change(*this);
    // The result of this frame is dropped; only the next one is compared, when components added by
    // the change are running as well.
    UpdatesOfOneFrame();  // newcomers start here
    EXPECT_THAT(UpdatesOfOneFrame(), ElementsAreArray(GetParam().order));
}

INSTANTIATE_TEST_SUITE_P(
    Reshapes, WorldPassOrderAfter,
    ::testing::Values(
        Reshape{"AMovedLast", [](WorldPassOrder& t) { t.Object("a")->SetAsLastSibling(); }, {"b", "c", "a"}},
        Reshape{"CMovedFirst", [](WorldPassOrder& t) { t.Object("c")->SetAsFirstSibling(); }, {"c", "a", "b"}},
        Reshape{"ABelowC", [](WorldPassOrder& t) { t.Object("a")->SetParent(t.Object("c")); }, {"b", "c", "a"}},
        Reshape{"CBelowA", [](WorldPassOrder& t) { t.Object("c")->SetParent(t.Object("a")); }, {"a", "c", "b"}},
        Reshape{"ASecondComponentOnA", [](WorldPassOrder& t) { t.Add(t.Object("a"), "a2"); }, {"a", "a2", "b", "c"}},
        Reshape{"AChildOfAWithAComponent",
                [](WorldPassOrder& t) {
                    // The child is made at the top, behind c, and gets its component there. Moving
                    // it below a must bring the component forward with it, to just after a's own.
                    Engine::SceneObject* child = t.World().CreateObject("a-child");
                    t.Add(child, "a-child");
                    child->SetParent(t.Object("a"));
                },
                {"a", "a-child", "b", "c"}},
        Reshape{"BDestroyedAndDMade",
                [](WorldPassOrder& t) {
                    // The destroyed object leaves no gap to be reused: d joins at the end, after
                    // c.
                    t.World().DestroyImmediate(t.Object("b"));
                    t.Add(t.World().CreateObject("d"), "d");
                },
                {"a", "c", "d"}},
        Reshape{"BDisabledAndEnabledAgain",
                [](WorldPassOrder& t) {
                    auto* b = t.Object("b")->GetComponent<Recorder>();
                    // The place in the order comes from the tree and not from when a component was
                    // enabled, so b stays between a and c.
                    b->SetEnabled(false);
                    b->SetEnabled(true);
                },
                {"a", "b", "c"}}),
    [](const ::testing::TestParamInfo<Reshape>& info) { return std::string(info.param.what); });

TEST_F(WorldPassOrder, AReorderDuringAPassWaitsForTheNextPass)
{
    // a moves c to the front in its Update: this Update pass goes on in the old order, the
    // LateUpdate pass after it already follows the new one.
    bool armed = false;
    Add(Object("a"), "mover", {{"Update", [this, &armed](Recorder&) {
                                   // The exchange makes the move happen once, and only in the
                                   // frame that arms it; the frame before merely starts the mover.
                                   if (std::exchange(armed, false)) Object("c")->SetAsFirstSibling();
                               }}});
    Step();
    journal.clear();
    armed = true;
    Step();
    std::vector<std::string> updates, lates;
    for (const std::string& line : journal) {
        if (line.ends_with(".Update")) updates.push_back(line);
        if (line.ends_with(".LateUpdate")) lates.push_back(line);
    }
    // When c moves it has not had its update yet. A walk over the live tree could find it behind
    // the current position and skip it, so the pass has to keep the order it began with.
    EXPECT_THAT(updates, ElementsAre("a.Update", "mover.Update", "b.Update", "c.Update"));
    EXPECT_THAT(lates, ElementsAre("c.LateUpdate", "a.LateUpdate", "mover.LateUpdate", "b.LateUpdate"));
}

TEST_F(WorldPassOrder, ANotificationSentFromInsideAPassReachesTheTreeAsItIsThen)
{
    // In a's Update: b goes last and a new object gets a component, then the world is paused.
    bool armed = false;
    Add(Object("a"), "pauser", {{"Update", [this, &armed](Recorder&) {
                                   // Runs once, in the armed frame, so the journal holds the lines
                                   // of a single pause.
                                   if (!std::exchange(armed, false)) return;
                                   Object("b")->SetAsLastSibling();
                                   Add(world().CreateObject("new"), "new");
                                   world().Pause(true);
                               }}});
    Step();
    journal.clear();
    armed = true;
    Step();
    std::vector<std::string> pauses;
    for (const std::string& line : journal)
        if (line.ends_with(".Pause(true)")) pauses.push_back(line);
    // The top level is now a, c, b, new. Unlike the update pass it interrupts, the notification
    // follows that order and includes the component added a moment earlier.
    EXPECT_THAT(pauses, ElementsAre("a.Pause(true)", "pauser.Pause(true)", "c.Pause(true)", "b.Pause(true)",
                                    "new.Pause(true)"));
}

TEST_F(WorldPassOrder, AComponentAddedDuringTheStartPassStartsInTheNextFrame)
{
    bool added = false;
    Add(world().CreateObject("spawner"), "spawner", {{"Start", [&](Recorder&) {
                                                         Add(world().CreateObject("late"), "late");
                                                         added = true;
                                                     }}});
    journal.clear();
    Step();
    // Without this the next check would pass for the wrong reason if the spawner had never
    // started.
    ASSERT_TRUE(added);
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("late.Start")));
    journal.clear();
    Step();
    EXPECT_THAT(journal, ::testing::Contains("late.Start"));
}

TEST_F(WorldPassOrder, AComponentEnabledBehindTheStartWalkStartsInTheNextFrame)
{
    // Sits on a, so it comes before z in tree order. It is disabled before any frame runs and has
    // therefore not started; by the time z's Start enables it, the walk has gone past its place.
    Recorder* early = Add(Object("a"), "early");
    early->SetEnabled(false);
    Add(world().CreateObject("z"), "z", {{"Start", [early](Recorder&) { early->SetEnabled(true); }}});
    journal.clear();
    Step();
    EXPECT_THAT(journal, ::testing::Contains("z.Start"));
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("early.Start")));
    journal.clear();
    Step();
    EXPECT_THAT(journal, ::testing::Contains("early.Start"));
    journal.clear();
    // A third frame shows that the delayed start is not repeated.
    Step();
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("early.Start"))) << "started once";
}

TEST_F(WorldPassOrder, ManyObjectsDestroyedOneByOneLeaveTheOthersInOrder)
{
    std::vector<Engine::SceneObject*> made;
    for (int i = 0; i < 50; ++i) {
        made.push_back(world().CreateObject("item" + std::to_string(i)));
        Add(made.back(), std::to_string(i));
    }
    // Starts all fifty, so the frame measured below already contains their updates.
    Step();
    // Every other one goes, oldest first, and so do a, b and c.
    for (int i = 0; i < 50; i += 2) world().DestroyImmediate(made[static_cast<std::size_t>(i)]);
    for (const char* name : {"a", "b", "c"}) world().DestroyImmediate(Object(name));
    std::vector<std::string> expected;
    // The odd numbers 1 to 49 remain, 25 in all, and position 3 among them holds 1 + 2 * 3 = 7.
    // The list of top-level objects and the object's own sibling index must agree on that.
    for (int i = 1; i < 50; i += 2) expected.push_back(std::to_string(i));
    EXPECT_THAT(UpdatesOfOneFrame(), ElementsAreArray(expected));
    ASSERT_EQ(world().RootObjects().size(), 25u);
    EXPECT_EQ(world().RootObjects()[3]->name(), "item7");
    EXPECT_EQ(made[7]->GetSiblingIndex(), 3);
}

}  // namespace
