// The scene tree: activation cascades, parenting, sibling order, lookups and handles.
#include "tests/platform/engine/Recorder.h"
#include "tests/support/EngineFixture.h"

#include "platform/engine/SceneObject.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Every test starts from a chain three deep with an empty journal. The order of the recorder lines
// then shows which objects a change reached and in which order.
class SceneTree : public EngineTest {
protected:
    // parent/child/grandchild, each with a recorder tagged by its first letter.
    void SetUp() override
    {
        EngineTest::SetUp();
        parent = world().CreateObject("parent");
        child = world().CreateObject("child");
        // Objects are created at the top level and moved afterwards, so parent ends up as the only
        // root.
        child->SetParent(parent);
        grandchild = world().CreateObject("grandchild");
        grandchild->SetParent(child);
        parent->AddComponent<Recorder>(journal, "p");
        child->AddComponent<Recorder>(journal, "c");
        grandchild->AddComponent<Recorder>(journal, "g");
        // Discards the notes made while the recorders were added, leaving only hooks caused by the
        // test itself.
        journal.clear();
    }

    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    Engine::SceneObject* parent = nullptr;
    Engine::SceneObject* child = nullptr;
    Engine::SceneObject* grandchild = nullptr;
};

// An object has its own flag and an effective state that also depends on its ancestors.
// Deactivating the parent changes the effective state of all three objects, with the parent
// notified first, but the grandchild's own flag stays true. That flag is what lets it return
// later.
TEST_F(SceneTree, DeactivatingAParentDisablesItsSubtreeAndKeepsEachOwnFlag)
{
    parent->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable", "g.OnDisable"));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_TRUE(grandchild->activeSelf());

    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("p.OnEnable", "c.OnEnable", "g.OnEnable"));
}

TEST_F(SceneTree, AnInactiveChildStaysOutWhenItsParentComesBack)
{
    child->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable", "g.OnDisable"));
    parent->SetActive(false);
    // The child and grandchild were already out, so they get no second OnDisable.
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable"));
    parent->SetActive(true);
    // The child's own flag is still false, which keeps it and everything below it out.
    EXPECT_THAT(Take(), ElementsAre("p.OnEnable"));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    parent->SetActive(true);  // no change, no hooks
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(SceneTree, ReparentingUnderAnInactiveObjectDisablesTheMovedSubtree)
{
    Engine::SceneObject* shelf = world().CreateObject("shelf");
    shelf->SetActive(false);
    // Moving can change the effective state without touching any flag. The child's own flag stays
    // true below the inactive shelf, so moving it to the top level enables the subtree again.
    child->SetParent(shelf);
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable", "g.OnDisable"));
    child->SetParent(nullptr);
    EXPECT_THAT(Take(), ElementsAre("c.OnEnable", "g.OnEnable"));
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(parent->ChildCount(), 0);
}

// Either move would close a loop in the tree. Both the object itself and a deeper descendant are
// refused with an error, and the old parents stay in place.
TEST_F(SceneTree, AnObjectCannotBePlacedBelowItself)
{
    grandchild->SetParent(grandchild);
    parent->SetParent(grandchild);
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 2);
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(grandchild->Parent(), child);
    EXPECT_THAT(world().RootObjects(), ElementsAre(parent));
}

TEST_F(SceneTree, PathsFindObjectsBelowActiveOrNot)
{
    grandchild->SetActive(false);
    EXPECT_EQ(parent->Find("child/grandchild"), grandchild);
    EXPECT_EQ(parent->Find("child"), child);
    EXPECT_EQ(child->FindChild("grandchild"), grandchild);
    EXPECT_EQ(parent->FindChild("grandchild"), nullptr) << "direct children only";
    // Each part must name a direct child and none may be empty. "grandchild" skips a level,
    // "child/", "/child" and "child//grandchild" contain an empty part, and "child/nobody" fails
    // at its last step.
    for (const char* missing : {"", "grandchild", "child/", "/child", "child//grandchild", "child/nobody"})
        EXPECT_EQ(parent->Find(missing), nullptr) << '"' << missing << '"';
}

TEST_F(SceneTree, WorldFindTakesTheFirstActiveObjectOfTheName)
{
    Engine::SceneObject* twin = world().CreateObject("grandchild");
    // The twin is a root after parent, and the search goes through parent's subtree before it
    // reaches the twin.
    EXPECT_EQ(world().Find("grandchild"), grandchild) << "tree order";
    // The grandchild's own flag is still true, but it is no longer active in the hierarchy, so the
    // search passes on to the twin.
    child->SetActive(false);
    EXPECT_EQ(world().Find("grandchild"), twin);
    twin->SetActive(false);
    EXPECT_EQ(world().Find("grandchild"), nullptr);
    EXPECT_EQ(world().Find("parent"), parent);
}

TEST_F(SceneTree, FindObjectOfTypeSkipsDisabledComponentsAndInactiveObjects)
{
    // A derived type that no other object carries, so a search for it can match only the component
    // added below.
    struct Special : Recorder {
        using Recorder::Recorder;
    };
    EXPECT_EQ(world().FindObjectOfType<Special>(), nullptr);
    Recorder* base = parent->GetComponent<Recorder>();
    EXPECT_EQ(world().FindObjectOfType<Recorder>(), base);

    Special* special = grandchild->AddComponent<Special>(journal, "s");
    EXPECT_EQ(world().FindObjectOfType<Special>(), special);
    // The object now has two matching components, and the single lookup gives the first of them.
    EXPECT_EQ(grandchild->GetComponent<Recorder>(), grandchild->GetComponents<Recorder>()[0]);
    EXPECT_EQ(grandchild->GetComponents<Recorder>().size(), 2u) << "derived classes count as their base";

    special->SetEnabled(false);
    EXPECT_EQ(world().FindObjectOfType<Special>(), nullptr);
    special->SetEnabled(true);
    // The component itself is enabled again, so only the inactive ancestor can hide it now.
    child->SetActive(false);
    EXPECT_EQ(world().FindObjectOfType<Special>(), nullptr);
}

TEST_F(SceneTree, SiblingOrderCanBeChanged)
{
    struct Case {
        int from;
        int to;
        std::vector<std::string> order;
    };
    // The target is the index after the move. For 0 to 2, taking "a" out leaves b, c, d, and
    // putting it back at 2 gives b, c, a, d. Targets outside the range are clamped: 99 becomes the
    // last place and -5 the first.
    const std::vector<Case> cases = {
        {0, 2, {"b", "c", "a", "d"}}, {3, 0, {"d", "a", "b", "c"}}, {1, 1, {"a", "b", "c", "d"}},
        {1, 99, {"a", "c", "d", "b"}}, {2, -5, {"c", "a", "b", "d"}},
    };
    for (const Case& c : cases) {
        Engine::SceneObject* box = world().CreateObject("box");
        for (const char* name : {"a", "b", "c", "d"}) world().CreateObject(name)->SetParent(box);
        Engine::SceneObject* moved = box->GetChild(c.from);
        ASSERT_NE(moved, nullptr);
        moved->SetSiblingIndex(c.to);
        std::vector<std::string> order;
        for (int i = 0; i < box->ChildCount(); ++i) {
            ASSERT_NE(box->GetChild(i), nullptr) << i;
            order.push_back(box->GetChild(i)->name());
        }
        EXPECT_EQ(order, c.order) << c.from << " -> " << c.to;
        // Reads the index back, so the stored position and the child list must agree after
        // clamping as well.
        EXPECT_EQ(box->GetChild(moved->GetSiblingIndex()), moved);
        world().DestroyImmediate(box);
    }
    // The parent has a single child at index 0, so 1 is the first index past the end.
    EXPECT_EQ(parent->GetChild(1), nullptr);
    EXPECT_EQ(parent->GetChild(-1), nullptr);
}

TEST_F(SceneTree, TopLevelObjectsKeepTheirOrderToo)
{
    Engine::SceneObject* second = world().CreateObject("second");
    EXPECT_THAT(world().RootObjects(), ElementsAre(parent, second));
    parent->SetAsLastSibling();
    EXPECT_THAT(world().RootObjects(), ElementsAre(second, parent));
    EXPECT_EQ(parent->GetSiblingIndex(), 1);
    child->SetParent(nullptr);
    // An object that leaves its parent joins the end of the top-level list, behind the order set
    // earlier.
    EXPECT_THAT(world().RootObjects(), ElementsAre(second, parent, child));
}

TEST_F(SceneTree, HandlesTellWhenTheirObjectIsGone)
{
    Engine::ObjectHandle<Engine::SceneObject> none;
    EXPECT_FALSE(none.IsAlive());
    auto handle = grandchild->Handle();
    Engine::ObjectHandle<Recorder> component(grandchild->GetComponent<Recorder>());
    EXPECT_EQ(handle.Get(), grandchild);
    EXPECT_TRUE(component.IsAlive());

    // Destroying the child takes the grandchild and its components along. Handles to both report
    // this and give null, where a raw pointer would dangle.
    world().DestroyImmediate(child);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_FALSE(component);
    EXPECT_EQ(component.Get(), nullptr);
    EXPECT_TRUE(parent->Handle().IsAlive());
    EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(SceneTree, LayerAndNameCanBeChanged)
{
    EXPECT_EQ(parent->layer(), 0);
    parent->SetLayer(5);
    parent->SetName("renamed");
    EXPECT_EQ(parent->layer(), 5);
    // The search compares current names, so the new name works at once.
    EXPECT_EQ(world().Find("renamed"), parent);
    EXPECT_EQ(&parent->GetWorld(), &world());
}

}  // namespace
