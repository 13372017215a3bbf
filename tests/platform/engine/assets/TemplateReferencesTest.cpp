// References between the objects of one template copy: resolved in the finished tree, before
// anything wakes, each copy against its own objects.
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "tests/platform/engine/assets/BundleTestKit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace BundleTestKit;
using Engine::SceneObject;
using Engine::SceneObjectTemplate;

// Keeps the objects its "target" and "other" fields name, and the probe of "probe".
class Linker : public Engine::Component {
public:
    // Runs before the references are resolved. The mark shows that a component gets both hooks.
    void ApplyFields(const nlohmann::json& fields) { fieldsSeen = fields.value("mark", ""); }
    void ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs)
    {
        // Throws before any handle is set, so a failed hook leaves them all empty.
        if (fields.value("throw", false)) throw std::runtime_error("bad references");
        activeWhenResolved = sceneObject().activeInHierarchy();
        // A missing field is passed on as a JSON null, which gives no object and logs nothing.
        // That differs from an empty string, which names the root.
        target = Engine::ObjectHandle<SceneObject>(refs.Object(fields.value("target", nlohmann::json())));
        other = Engine::ObjectHandle<SceneObject>(refs.Object(fields.value("other", nlohmann::json())));
        // The label is copied at this moment, not read later, so it shows whether the other object
        // had its fields when references were resolved.
        if (Probe* probe = refs.Get<Probe>(fields.value("probe", nlohmann::json()))) probeLabel = probe->label;
    }

    std::string fieldsSeen;
    // Starts true so that the test expecting false also fails if the hook never ran.
    bool activeWhenResolved = true;
    bool targetSetAtAwake = false;
    Engine::ObjectHandle<SceneObject> target;
    Engine::ObjectHandle<SceneObject> other;
    std::string probeLabel;

protected:
    // Records whether the target was already set on waking, which holds only if references are
    // resolved before Awake.
    void Awake() override { targetSetAtAwake = target.IsAlive(); }
};

class TemplateReferencesTest : public BundleTest {
protected:
    void SetUp() override
    {
        BundleTest::SetUp();
        // Done before each test, since the templates name this type. Registering the same class
        // again under its name is accepted.
        Engine::ComponentRegistry::Register<Linker>("Tests.Assets.Linker");
    }

    std::shared_ptr<SceneObjectTemplate> Make(const std::string& json)
    {
        std::string error;
        auto made = SceneObjectTemplate::FromJson("Window", json, error);
        EXPECT_TRUE(made) << error;
        return made;
    }
};

// The root refers forward to the last object built, whose own fields are already applied.
constexpr const char* kLinked = R"({
    "name": "Dialog",
    "components": [{"type": "Tests.Assets.Linker", "mark": "root", "target": "Panel/Btn_Ok", "other": "",
                    "probe": "Panel/Btn_Ok"}],
    "children": [
        {"name": "Title"},
        {"name": "Panel", "children": [
            {"name": "Btn_Ok", "components": [{"type": "Tests.Assets.Probe", "label": "ok"},
                                              {"type": "Tests.Assets.Linker", "target": "Title"}]}]}
    ]})";

TEST_F(TemplateReferencesTest, EachCopyRefersToItsOwnObjectsBeforeAnythingWakes)
{
    auto dialog = Make(kLinked);
    SceneObject* first = dialog->Instantiate();
    SceneObject* second = dialog->Instantiate();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each copy is compared with objects found in its own tree, so a reference that leads into the
    // other copy fails.
    for (SceneObject* copy : {first, second}) {
        auto* root = copy->GetComponent<Linker>();
        auto* button = copy->Find("Panel/Btn_Ok")->GetComponent<Linker>();
        ASSERT_NE(root, nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(root->target.Get(), copy->Find("Panel/Btn_Ok"));
        EXPECT_EQ(root->other.Get(), copy) << "the empty path is the root itself";
        EXPECT_EQ(root->probeLabel, "ok") << "the referred object already has its fields";
        // The button names Title, which is a child of the root and not of the button: paths start
        // at the root of the template, whichever object holds the component.
        EXPECT_EQ(button->target.Get(), copy->Find("Title"));
        EXPECT_EQ(root->fieldsSeen, "root");
        EXPECT_FALSE(root->activeWhenResolved) << "resolved before activation";
        EXPECT_TRUE(root->targetSetAtAwake);
        EXPECT_TRUE(button->targetSetAtAwake);
    }
    // The same path leads to two different buttons, one in each copy.
    EXPECT_NE(first->GetComponent<Linker>()->target.Get(), second->GetComponent<Linker>()->target.Get());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TemplateReferencesTest, ABadReferenceIsEmptyAndLoggedOnceWithTheTemplateAndThePath)
{
    struct Case {
        const char* fields;
        const char* logged;  // null: nothing is logged
    };
    // The second row uses one bad path in two fields and still expects one error. The others cover
    // a null, an empty path segment, a value that is not a string, and an object that exists but
    // lacks the wanted component.
    const Case cases[] = {
        {R"("target": null)", nullptr},
        {R"("target": "Panel/Missing", "other": "Panel/Missing")", "\"Dialog\" refers to \"Panel/Missing\""},
        {R"("target": "Panel//Btn")", "\"Dialog\" refers to \"Panel//Btn\""},
        {R"("target": 7)", "\"Dialog\" refers to 7"},
        {R"("probe": "Panel")", "\"Panel\" for a BundleTestKit.Probe, which that object does not have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The error count keeps growing from row to row, so each row checks only the difference.
        const int before = Errors();
        // The row's text is spliced into the Linker's JSON object. Panel is a real child here, so
        // a path can fail at its second part as well.
        auto made = Make(std::string(R"({"name": "Dialog", "components": [{"type": "Tests.Assets.Linker", )") + c.fields +
                         R"(}], "children": [{"name": "Panel"}]})")
                        ->Instantiate();
        ASSERT_NE(made, nullptr);
        auto* linker = made->GetComponent<Linker>();
        ASSERT_NE(linker, nullptr);
        EXPECT_FALSE(linker->target.IsAlive());
        EXPECT_FALSE(linker->other.IsAlive());
        EXPECT_EQ(linker->probeLabel, "");
        EXPECT_EQ(Errors() - before, c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(LoggedContaining(c.logged)) << Logged().back().text;
        }
    }
}

TEST_F(TemplateReferencesTest, AThrowingReferenceHookIsLoggedAndTheTreeIsStillMade)
{
    auto made = Make(R"({"name": "W", "components": [{"type": "Tests.Assets.Linker", "throw": true}],
        "children": [{"name": "C", "components": [{"type": "Tests.Assets.Linker", "target": ""}]}]})")
                    ->Instantiate();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->activeInHierarchy());
    // The empty path on C gives the root and not C itself. It also shows that the throw on the
    // root's component did not stop the ones after it.
    EXPECT_EQ(made->Find("C")->GetComponent<Linker>()->target.Get(), made) << "the next component still resolves";
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1);
}

}  // namespace
