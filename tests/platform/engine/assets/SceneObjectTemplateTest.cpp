/*
 * Checks how a template parsed from JSON becomes a tree of scene objects: its shape and fields,
 * the moment its components wake, its place under a parent, and what happens to unknown components
 * and throwing hooks. Tests parse their JSON through one helper or load the template from a
 * bundle, instantiate it, then compare the returned tree with the journal of wake calls and the
 * log. The bundle tests also unload the template, either after it was instantiated or in the
 * middle of that call. The last two tests cover the registry that maps the type names in the JSON
 * to component classes.
 */
#include "platform/engine/assets/SceneObjectTemplate.h"

#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "tests/platform/engine/assets/BundleTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace BundleTestKit;
using Engine::SceneObject;
using Engine::SceneObjectTemplate;

class SceneObjectTemplateTest : public BundleTest {
protected:
    // A failed parse shows its error text. The check is an EXPECT because a gtest ASSERT cannot be
    // used in a function that returns a value, so the test carries on after a failure.
    std::shared_ptr<SceneObjectTemplate> Make(const std::string& json)
    {
        std::string error;
        auto made = SceneObjectTemplate::FromJson("Window", json, error);
        EXPECT_TRUE(made) << error;
        return made;
    }
};

// Several tests count on this shape: three children under the root, and probes on the root, Title
// and Hidden. Hidden is inactive, so a fully awake copy gives two Awake entries, not three.
constexpr const char* kWindow = R"({
    "name": "MainWindow", "layer": 5, "position": [1, 2, 3], "scale": [2, 2, 2],
    "components": [{"type": "Tests.Assets.Probe", "label": "root"}],
    "children": [
        {"name": "Title", "components": [{"type": "Tests.Assets.Probe", "label": "title"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Tests.Assets.Probe"}]},
        {"name": "Body", "layer": 7, "children": [{"name": "Button"}]}
    ]})";

TEST_F(SceneObjectTemplateTest, InstantiatingBuildsTheTreeWithItsFields)
{
    auto window = Make(kWindow);
    SceneObject* made = window->Instantiate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "MainWindow");
    EXPECT_EQ(made->layer(), 5);
    EXPECT_EQ(made->transform().localPosition(), (Engine::Vector3{1, 2, 3}));
    EXPECT_EQ(made->transform().localScale(), (Engine::Vector3{2, 2, 2}));
    ASSERT_EQ(made->ChildCount(), 3);
    // Paths start below the root and use a slash for each level. ASSERT ends the test here, before
    // the lines below dereference a result of Find.
    for (const char* path : {"Title", "Hidden", "Body", "Body/Button"}) ASSERT_NE(made->Find(path), nullptr) << path;
    ASSERT_NE(made->GetComponent<Probe>(), nullptr);
    ASSERT_NE(made->Find("Title")->GetComponent<Probe>(), nullptr);
    // Children keep the order they have in the JSON.
    EXPECT_EQ(made->GetChild(0), made->Find("Title"));
    EXPECT_FALSE(made->Find("Hidden")->activeSelf());
    // Body states its own layer, so it has 7 and not the 5 of its root.
    EXPECT_EQ(made->Find("Body")->layer(), 7);
    EXPECT_TRUE(made->activeInHierarchy());
    EXPECT_EQ(made->GetComponent<Probe>()->label, "root");
    EXPECT_EQ(made->Find("Title")->GetComponent<Probe>()->label, "title");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SceneObjectTemplateTest, EveryAwakeSeesTheFinishedTreeAndItsFields)
{
    Make(kWindow)->Instantiate();
    // The root wakes first and already counts three children and has its label, so the tree and
    // its fields were complete before any Awake ran. Comparing the whole journal also fails if
    // Hidden wakes.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake MainWindow label=root children=3",
                                                   "Awake Title label=title children=0"}))
        << "the inactive child does not wake";
    Step();
    // Start waits for the first step: entries 0 and 1 are the two Awakes, so the root's Start is
    // entry 2.
    EXPECT_EQ(Journal().at(2), "Start MainWindow");
}

TEST_F(SceneObjectTemplateTest, AnInactiveRootMakesASleepingTree)
{
    auto made = Make(R"({"name": "Pool", "active": false, "components": [{"type": "Tests.Assets.Probe"}]})")->Instantiate();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->activeSelf());
    EXPECT_TRUE(Journal().empty());
    // Activating the root gives the Awake that was held back. No step follows, so the journal has
    // that one entry and no Start.
    made->SetActive(true);
    EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(SceneObjectTemplateTest, TheInstanceGoesUnderItsParent)
{
    SceneObject* layer = world().CreateObject("UILayer");
    auto window = Make(kWindow);
    SceneObject* first = window->Instantiate(layer);
    SceneObject* second = window->Instantiate(layer);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // One template can be instantiated repeatedly, and each call gives a separate tree.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Parent(), layer);
    EXPECT_EQ(layer->ChildCount(), 2);
    // UILayer is the only root object, so neither copy was left at the top level of the world.
    EXPECT_EQ(world().RootObjects().size(), 1u);
}

TEST_F(SceneObjectTemplateTest, UnderAnInactiveParentTheInstanceWaitsToWake)
{
    SceneObject* parked = world().CreateObject("Parked");
    parked->SetActive(false);
    Make(kWindow)->Instantiate(parked);
    EXPECT_TRUE(Journal().empty());
    parked->SetActive(true);
    // The root and Title wake once their parent is active. Hidden stays asleep because of its own
    // inactive flag.
    EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(SceneObjectTemplateTest, AnUnknownComponentIsLoggedOnceAndSkipped)
{
    // The unregistered type stands on both W and C, so the single error expected below shows that
    // a repeated name is not logged again.
    auto made = Make(R"({"name": "W", "components": [
        {"type": "Tests.Assets.NotRegistered"}, {"type": "Tests.Assets.Probe", "label": "kept"}],
        "children": [{"name": "C", "components": [{"type": "Tests.Assets.NotRegistered"}]}]})")->Instantiate();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetComponent<Probe>(), nullptr);
    ASSERT_NE(made->Find("C"), nullptr);
    EXPECT_EQ(made->GetComponent<Probe>()->label, "kept");
    // C is still made, just without components.
    EXPECT_EQ(made->Find("C")->GetComponents<Engine::Component>().size(), 0u);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(LoggedContaining("\"Tests.Assets.NotRegistered\", which is not registered"));
}

TEST_F(SceneObjectTemplateTest, AComponentWithoutAFieldHookTakesNoFieldsAndFieldErrorsAreLogged)
{
    // The JSON gives no name for the root, and that is accepted too.
    auto made = Make(R"({"components": [{"type": "Tests.Assets.Plain", "label": "ignored"},
                                       {"type": "Tests.Assets.Probe", "throw": true}]})")->Instantiate();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetComponent<Plain>(), nullptr);
    EXPECT_NE(made->GetComponent<Probe>(), nullptr) << "the component stays, with what it took";
    // The hook's exception is caught and logged instead of leaving Instantiate, so the caller
    // still gets the tree.
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1);
}

TEST_F(SceneObjectTemplateTest, ADestroyedTemplateInstantiatesNothing)
{
    Engine::AssetBundleWriter writer;
    writer.AddText("W.vorplat", kWindow, Engine::AssetType::SceneObjectTemplate);
    auto bundle = Engine::AssetBundle::LoadFromFile(Write("t.bundle", writer).string());
    auto window = bundle->LoadAsset<SceneObjectTemplate>("W.vorplat");
    ASSERT_TRUE(window);
    SceneObject* kept = window->Instantiate();
    // The shared pointer keeps the template's memory valid after the unload, so the calls below
    // may still be made on it. It counts as destroyed all the same.
    bundle->Unload(true);
    EXPECT_FALSE(window->IsAlive());
    EXPECT_EQ(window->Instantiate(), nullptr);
    EXPECT_TRUE(LoggedContaining("is destroyed"));
    EXPECT_TRUE(kept->Handle().IsAlive()) << "instances are scene objects of their own";
}

// Unloads its template's bundle while the template is being built.
class Unloader : public Engine::Component {
public:
    // Registered components are constructed without arguments, so the test hands over the bundle
    // through this static slot. An empty slot makes the constructor do nothing.
    static std::shared_ptr<Engine::AssetBundle>& Target()
    {
        static std::shared_ptr<Engine::AssetBundle> bundle;
        return bundle;
    }
    Unloader()
    {
        // The exchange empties the slot before the unload starts, so a later Unloader finds
        // nothing to unload. The returned pointer holds the bundle until the call ends.
        if (Target()) std::exchange(Target(), nullptr)->Unload(true);
    }
};

TEST_F(SceneObjectTemplateTest, ATemplateDestroyedByItsOwnInstantiationStillFinishesTheTree)
{
    Engine::ComponentRegistry::Register<Unloader>("Tests.Assets.Unloader");
    Engine::AssetBundleWriter writer;
    writer.AddText("W.vorplat", R"({"name": "W", "components": [{"type": "Tests.Assets.Unloader"}],
        "children": [{"name": "A"}, {"name": "B"}]})", Engine::AssetType::SceneObjectTemplate);
    auto bundle = Engine::AssetBundle::LoadFromFile(Write("self.bundle", writer).string());
    auto window = bundle->LoadAsset<SceneObjectTemplate>("W.vorplat");
    // Set only after the asset is loaded, so the unload happens inside the Instantiate call below.
    Unloader::Target() = bundle;
    SceneObject* made = window->Instantiate();
    ASSERT_NE(made, nullptr);
    // Both children are there although the template was destroyed during the call, so building
    // must not depend on the template staying alive.
    EXPECT_EQ(made->ChildCount(), 2);
    EXPECT_FALSE(window->IsAlive());
}

TEST_F(SceneObjectTemplateTest, ARegisteredNameNamesOneClass)
{
    EXPECT_TRUE(Engine::ComponentRegistry::Register<Probe>(ProbeName)) << "again, the same class";
    EXPECT_FALSE(Engine::ComponentRegistry::Register<Plain>(ProbeName));
    EXPECT_FALSE(Engine::ComponentRegistry::Register<Plain>(""));
    // Each of the two refused registrations logs one error, and repeating the same class logs
    // none.
    EXPECT_EQ(Errors(), 2);
    ASSERT_NE(Engine::ComponentRegistry::Find(ProbeName), nullptr);
    // The refused Plain did not replace the class that already had the name.
    EXPECT_EQ(Engine::ComponentRegistry::Find(ProbeName)->type, std::type_index(typeid(Probe)));
    EXPECT_EQ(Engine::ComponentRegistry::Find("tests.assets.probe"), nullptr) << "names match exactly";
}

TEST_F(SceneObjectTemplateTest, AClassMayBeRegisteredUnderItsOwnFullName)
{
    // Without a name argument the key comes from the class itself, with a dot in place of the C++
    // scope marks.
    EXPECT_TRUE(Engine::ComponentRegistry::Register<Plain>());
    EXPECT_NE(Engine::ComponentRegistry::Find("BundleTestKit.Plain"), nullptr);
}

}  // namespace
