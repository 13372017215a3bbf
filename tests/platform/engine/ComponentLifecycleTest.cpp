// The order and timing of component hooks, and destruction at the end of a frame or
// in the middle of a pass.
#include "tests/platform/engine/Recorder.h"
#include "tests/support/EngineFixture.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Recorders write "tag.Hook" entries into one journal, so a test reads the order of hooks across
// components and objects from a single list.
class ComponentLifecycle : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::Time::SetFixedDeltaTime(0.0625f);  // two fixed steps per 0.125 s frame
    }

    // The actions are keyed by hook name and run inside that hook, after its entry is written. On
    // an active object Awake and OnEnable have already run when this returns, so tests call Take()
    // to drop those entries before the part they check.
    Recorder* Record(Engine::SceneObject* object, std::string tag, Recorder::Actions actions = {})
    {
        return object->AddComponent<Recorder>(journal, std::move(tag), std::move(actions));
    }

    // Hands over the entries and leaves the journal empty, so the next check sees only what
    // happened since.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
};

TEST_F(ComponentLifecycle, HooksRunInEngineOrderFromAddingToDestruction)
{
    Engine::SceneObject* object = world().CreateObject("hero");
    Record(object, "a");
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));

    Step();  // started in this frame's Start pass, after the fixed steps
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"));

    Step();
    // From the second frame on the component has started, so the fixed steps reach it: 0.125 /
    // 0.0625 = 2 calls ahead of Update.
    EXPECT_THAT(Take(), ElementsAre("a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"));

    auto handle = object->Handle();
    // Destroy only marks the object; the hooks of the next frame still run in full before
    // OnDisable and OnDestroy close it.
    world().Destroy(object);
    EXPECT_TRUE(handle.IsAlive()) << "an object marked for destruction lives to the end of the frame";
    Step();
    EXPECT_THAT(Take(), ElementsAre("a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI",
                                    "a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_THAT(world().RootObjects(), IsEmpty());
}

TEST_F(ComponentLifecycle, AwakeWaitsUntilTheObjectIsFirstActive)
{
    Engine::SceneObject* object = world().CreateObject("sleeper");
    object->SetActive(false);
    Record(object, "a");
    Step();
    EXPECT_THAT(Take(), IsEmpty());

    // Activation runs the held-back hooks within the call, with no frame needed.
    object->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnEnable")) << "Awake runs once only";
}

TEST_F(ComponentLifecycle, ADisabledComponentIsAwokenButNeitherEnabledNorStartedUntilEnabled)
{
    Engine::SceneObject* object = world().CreateObject("hero");
    // Awake runs while Record is still busy, before a has its value, so the action works through
    // self. Disabling at this point comes before OnEnable is due, which is why that hook is left
    // out.
    Recorder* a = Record(object, "a", {{"Awake", [](Recorder& self) { self.SetEnabled(false); }}});
    EXPECT_THAT(Take(), ElementsAre("a.Awake"));
    EXPECT_FALSE(a->isActiveAndEnabled());
    Step();
    EXPECT_THAT(Take(), IsEmpty());

    a->SetEnabled(true);
    EXPECT_TRUE(a->isActiveAndEnabled());
    Step();
    // No FixedUpdate appears, because this frame's fixed steps were over before Start ran.
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"));
}

TEST_F(ComponentLifecycle, AComponentAddedDuringUpdateStartsInTheNextFrame)
{
    Engine::SceneObject* object = world().CreateObject("hero");
    Record(object, "a");
    Step();
    Take();
    // The spawner updates in both frames below, so without this flag the second would add another
    // "b". It is captured by reference and has to outlive both steps.
    bool added = false;
    Record(world().CreateObject("spawner"), "s", {{"Update", [&](Recorder& self) {
                                                       if (!added) Record(&self.sceneObject(), "b");
                                                       added = true;
                                                   }}});
    Take();
    Step();
    // "b" joins the spawner's object in the middle of the Update pass. It is awoken and enabled at
    // once, but gets no Update, LateUpdate or OnGUI in this frame because it has not started.
    EXPECT_THAT(Take(), ElementsAre("a.FixedUpdate", "a.FixedUpdate", "s.Start", "a.Update", "s.Update",
                                    "b.Awake", "b.OnEnable", "a.LateUpdate", "s.LateUpdate", "a.OnGUI",
                                    "s.OnGUI"));
    Step();
    // Each fixed step goes through the started components before the next step begins, hence a, s,
    // a, s. "b" misses both, as its Start comes after them.
    EXPECT_THAT(Take(), ElementsAre("a.FixedUpdate", "s.FixedUpdate", "a.FixedUpdate", "s.FixedUpdate", "b.Start",
                                    "a.Update", "s.Update", "b.Update", "a.LateUpdate", "s.LateUpdate",
                                    "b.LateUpdate", "a.OnGUI", "s.OnGUI", "b.OnGUI"));
}

TEST_F(ComponentLifecycle, AnObjectDestroyedImmediatelyInAPassIsNotCalledAgainInThatPass)
{
    Engine::SceneObject* victim = world().CreateObject("victim");
    // The action keeps a handle rather than a pointer, since a handle can tell that its object has
    // gone and then gives null.
    Record(world().CreateObject("killer"), "k", {{"Update", [this, target = victim->Handle()](Recorder&) {
                                                      world().DestroyImmediate(target.Get());
                                                  }}});
    // The victim was created first and so is root 0. Moving it last means its Update is still to
    // come when the killer destroys it, which is the case under test.
    world().RootObjects()[0]->SetAsLastSibling();  // the victim comes after the killer
    Record(victim, "v");
    Take();
    Step();
    // OnDisable and OnDestroy run inside the DestroyImmediate call, ahead of the killer's
    // LateUpdate, and "v.Update" never appears.
    EXPECT_THAT(Take(), ElementsAre("k.Start", "v.Start", "k.Update", "v.OnDisable", "v.OnDestroy",
                                    "k.LateUpdate", "k.OnGUI"));
}

TEST_F(ComponentLifecycle, AComponentMayDestroyItsOwnObjectInTheMiddleOfAPass)
{
    Engine::SceneObject* object = world().CreateObject("self");
    // The recorder goes while its own Update is running, so the action must not touch self after
    // this call.
    Record(object, "a", {{"Update", [this](Recorder& self) { world().DestroyImmediate(&self.sceneObject()); }}});
    Record(object, "b");
    Take();
    Step();
    // Both components are disabled before either is destroyed, so an OnDestroy never meets a
    // sibling that is still enabled. "b" loses the Update it was waiting for.
    EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Start", "a.Update", "a.OnDisable", "b.OnDisable", "a.OnDestroy",
                                    "b.OnDestroy"));
    EXPECT_THAT(world().RootObjects(), IsEmpty());
}

TEST_F(ComponentLifecycle, ADeferredDestroyInAPassLetsTheFrameFinishFirst)
{
    Engine::SceneObject* victim = world().CreateObject("victim");
    Record(victim, "v", {{"Update", [this](Recorder& self) { world().Destroy(&self.sceneObject()); }}});
    Take();
    Step();
    // Unlike DestroyImmediate, Destroy called from Update still leaves the object its LateUpdate
    // and OnGUI in the same frame.
    EXPECT_THAT(Take(), ElementsAre("v.Start", "v.Update", "v.LateUpdate", "v.OnGUI", "v.OnDisable", "v.OnDestroy"));
}

TEST_F(ComponentLifecycle, ChildrenAreDestroyedWithTheirParent)
{
    Engine::SceneObject* parent = world().CreateObject("parent");
    Engine::SceneObject* child = world().CreateObject("child");
    child->SetParent(parent);
    Engine::SceneObject* grandchild = world().CreateObject("grandchild");
    grandchild->SetParent(child);
    Record(parent, "p");
    Record(child, "c");
    Record(grandchild, "g");
    auto childHandle = child->Handle();
    auto grandchildHandle = grandchild->Handle();
    Take();

    world().Destroy(parent);
    Step();
    EXPECT_FALSE(childHandle.IsAlive());
    EXPECT_FALSE(grandchildHandle.IsAlive());
    const auto journal = Take();
    // The frame also wrote Start, Update and the rest, so only the last six entries are compared:
    // two hooks for three objects. The whole tree is disabled from the parent down, then destroyed
    // in the same order.
    EXPECT_THAT(std::vector(journal.end() - 6, journal.end()),
                ElementsAre("p.OnDisable", "c.OnDisable", "g.OnDisable", "p.OnDestroy", "c.OnDestroy",
                            "g.OnDestroy"));
}

TEST_F(ComponentLifecycle, AnOnDestroyThatDestroysTheParentAtOnceIsSafe)
{
    Engine::SceneObject* parent = world().CreateObject("parent");
    Engine::SceneObject* child = world().CreateObject("child");
    child->SetParent(parent);
    Record(parent, "p");
    // The child is halfway through its own destruction when this asks for the parent's, which
    // would take its children along.
    Record(child, "c", {{"OnDestroy", [this, target = parent->Handle()](Recorder&) {
                             world().DestroyImmediate(target.Get());
                         }}});
    Take();
    world().DestroyImmediate(child);
    // The child's hooks appear once each, so the parent's destruction did not run them again.
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"));
    EXPECT_THAT(world().RootObjects(), IsEmpty());
}

TEST_F(ComponentLifecycle, DestroyingAComponentLeavesItsObjectAndSiblings)
{
    Engine::SceneObject* object = world().CreateObject("hero");
    Recorder* a = Record(object, "a");
    Record(object, "b");
    Engine::ObjectHandle<Recorder> handle(a);
    Step();
    Take();

    world().Destroy(a);
    world().Destroy(a);  // twice is once
    // As with objects, a component marked for destruction lives until the end of the frame.
    EXPECT_TRUE(handle.IsAlive());
    Step();
    const auto journal = Take();
    // "a" was destroyed alone: the frame ends with its two hooks, and "b" stays on the object.
    EXPECT_THAT(std::vector(journal.end() - 2, journal.end()), ElementsAre("a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(object->GetComponents<Recorder>().size(), 1u);
    ASSERT_NE(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(object->GetComponent<Recorder>()->tag(), "b");
}

TEST_F(ComponentLifecycle, AnObjectNeverActiveGetsNoDestroyHooks)
{
    Engine::SceneObject* object = world().CreateObject("never");
    // Must come before Record, or Awake would run on adding and the destroy hooks would then be
    // due.
    object->SetActive(false);
    Record(object, "a");
    world().DestroyImmediate(object);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ComponentLifecycle, AnExceptionInAHookIsLoggedAndTheRestOfTheFrameRuns)
{
    Record(world().CreateObject("thrower"), "t",
           {{"Update", [](Recorder&) -> void { throw std::runtime_error("update failed"); }}});
    Record(world().CreateObject("bystander"), "b");
    Take();
    Step();
    // The exception ends neither the Update pass nor the thrower's own frame: "b" is updated after
    // it, and "t" still gets LateUpdate and OnGUI.
    EXPECT_THAT(Take(), ElementsAre("t.Start", "b.Start", "t.Update", "b.Update", "t.LateUpdate", "b.LateUpdate",
                                    "t.OnGUI", "b.OnGUI"));
    // An ASSERT, so that back() below is not called on an empty log.
    ASSERT_EQ(CountLogged(Engine::LogType::Exception), 1);
    EXPECT_NE(Logged().back().text.find("update failed"), std::string::npos);
}

TEST_F(ComponentLifecycle, AHookThatReEnablesDuringDisableLeavesAConsistentState)
{
    Engine::SceneObject* object = world().CreateObject("stubborn");
    // Enables the component again from inside the SetEnabled(false) call that is disabling it.
    Recorder* a = Record(object, "a", {{"OnDisable", [](Recorder& self) { self.SetEnabled(true); }}});
    Take();
    a->SetEnabled(false);
    // The inner call wins: OnEnable follows within the same call, and the outer one does not set
    // the component back to disabled when it resumes.
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnEnable"));
    EXPECT_TRUE(a->isActiveAndEnabled());
}

}  // namespace
