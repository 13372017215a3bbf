// The widget base's identity, object table, typed getters, setters and Dispose.
#include "ui/widgets/UIBase.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/support/ThrownMessage.h"
#include "tests/ui/widgets/WidgetFixture.h"
#include "ui/widgets/UILifeCycleInterface.h"
#include "ui/windows/UIAnimManager.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIStackManager.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

using ::testing::ElementsAre;
using Quillborne::Testing::ThrownMessage;

namespace Quillborne::Framework::UI::Testing {
namespace {

using UIBaseTest = WidgetTest;

// The table is keyed by an object's own name, not its path, so Panel/Btn_Ok and the outer Btn_Ok
// compete for one entry and list order decides.
TEST_F(UIBaseTest, ADuplicateNameInTheObjectListIsLoggedAndTheFirstObjectKeepsIt)
{
    // The null entry in the list is passed over without an error: the clash of names is the single
    // one logged.
    auto windowTemplate = ReadTemplate("Window", R"({"name": "Window",
        "components": [{"type": "Quillborne.Framework.UI.UIBase", "m_objectList": ["Panel/Btn_Ok", null, "Btn_Ok", "Txt_Title"]}],
        "children": [{"name": "Panel", "children": [{"name": "Btn_Ok"}]}, {"name": "Btn_Ok"}, {"name": "Txt_Title"}]})");
    // Two copies of one template, to show that the listed objects are those of the copy and not
    // shared between copies.
    Engine::SceneObject* first = windowTemplate->Instantiate();
    Engine::SceneObject* second = windowTemplate->Instantiate();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* window = first->GetComponent<UIBase>();
    ASSERT_NE(window, nullptr);

    window->Init(std::nullopt, 0);

    EXPECT_THAT(log.Errors(), ElementsAre("CreateObjectTable ContainsKey ->Btn_Ok<-"));
    EXPECT_EQ(window->GetSceneObject("Btn_Ok"), first->Find("Panel/Btn_Ok"));
    EXPECT_EQ(window->GetSceneObject("Txt_Title"), first->Find("Txt_Title"));
    // Each copy lists its own children.
    auto* copy = second->GetComponent<UIBase>();
    copy->Init(std::nullopt, 0);
    EXPECT_EQ(copy->GetSceneObject("Btn_Ok"), second->Find("Panel/Btn_Ok"));
}

// There are two different failures: a name that was never in the table, and a name whose object
// has since been destroyed. The entry outlives the object, so the second gets its own message.
TEST_F(UIBaseTest, GetSceneObjectNamesTheWidgetAndTheChildThatIsMissingOrGone)
{
    UIBase* widget = MakeWidget("ShopWindow", {"Btn_Close"});
    // Before Init the table is built on demand.
    Engine::SceneObject* close = widget->GetSceneObject("Btn_Close");
    ASSERT_NE(close, nullptr);
    // HaveObject answers for a missing name without throwing, so it can be asked before
    // GetSceneObject.
    EXPECT_TRUE(widget->HaveObject("Btn_Close"));
    EXPECT_FALSE(widget->HaveObject("Btn_Open"));

    EXPECT_EQ(ThrownMessage([&] { (void)widget->GetSceneObject("Btn_Open"); }),
              "UIWindowBase GetSceneObject error: ShopWindow dont find ->Btn_Open<-");
    world().DestroyImmediate(close);
    EXPECT_EQ(ThrownMessage([&] { (void)widget->GetSceneObject("Btn_Close"); }),
              "UIWindowBase GetSceneObject error: ShopWindow m_objects[Btn_Close] is null !!");
}

// Without a key the name is the object's own. With one it is the key, "_" and the object's name,
// so the Cell given "ShopWindow@2" becomes "ShopWindow@2_Cell", and its id 0 makes the key
// "ShopWindow@2_Cell@0".
TEST_F(UIBaseTest, IdentityComesFromTheObjectOrTheKeyItIsInitialisedWith)
{
    UIBase* window = MakeWidget("ShopWindow", {});
    window->Init(std::nullopt, 2);
    EXPECT_EQ(window->UIName(), "ShopWindow");
    EXPECT_EQ(window->UIEventKey(), "ShopWindow@2");

    UIBase* item = MakeWidget("Cell", {});
    item->Init(window->UIEventKey(), 0);
    EXPECT_EQ(item->UIName(), "ShopWindow@2_Cell");
    EXPECT_EQ(item->UIEventKey(), "ShopWindow@2_Cell@0");
}

// Getters throw instead of returning null, and the tag in the message tells which one failed.
TEST_F(UIBaseTest, AGetterThrowsTheWidgetNameAndItsTagForAChildWithoutTheComponent)
{
    UIBase* widget = MakeWidget("ShopWindow", {"Go_Bare"});
    widget->Init(std::nullopt, 0);
    // Each entry pairs the tag with a call that must fail. GetSprite reports the tag of GetImage,
    // since the sprite is read from the image.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {" GetText ->", [&] { (void)widget->GetText("Go_Bare"); }},
        {" GetButton ->", [&] { (void)widget->GetButton("Go_Bare"); }},
        {" GetImage ->", [&] { (void)widget->GetImage("Go_Bare"); }},
        {" GetImage ->", [&] { (void)widget->GetSprite("Go_Bare"); }},
        {" GetRawImage ->", [&] { (void)widget->GetRawImage("Go_Bare"); }},
        {" GetRectTransform ->", [&] { (void)widget->GetRectTransform("Go_Bare"); }},
        {" GetUIBase ->", [&] { (void)widget->GetUIBase("Go_Bare"); }},
        {" GetToggle ->", [&] { (void)widget->GetToggle("Go_Bare"); }},
        {" GetSlider ->", [&] { (void)widget->GetSlider("Go_Bare"); }},
        {" GetInputField ->", [&] { (void)widget->GetInputField("Go_Bare"); }},
        {" GetScrollRect ->", [&] { (void)widget->GetScrollRect("Go_Bare"); }},
        {" GetCanvas ->", [&] { (void)widget->GetCanvas("Go_Bare"); }},
        {" GetCanvasGroup ->", [&] { (void)widget->GetCanvasGroup("Go_Bare"); }},
        {" GetTextMesh ->", [&] { (void)widget->GetTextMesh("Go_Bare"); }},
        {" GetUIView ->", [&] { (void)widget->GetUIView("Go_Bare"); }},
        {" GetLongPressComp ->", [&] { (void)widget->GetLongPressComp("Go_Bare"); }},
        {" GetDragComp ->", [&] { (void)widget->GetDragComp("Go_Bare"); }},
    };
    // The message is put together from the widget's name, the tag and the child, as in "ShopWindow
    // GetText ->Go_Bare<- is Null !".
    for (const auto& [tag, call] : cases) EXPECT_EQ(ThrownMessage(call), "ShopWindow" + tag + "Go_Bare<- is Null !") << tag;
    // Every object has a transform.
    EXPECT_EQ(widget->GetTransform("Go_Bare"), &widget->GetSceneObject("Go_Bare")->transform());
}

TEST_F(UIBaseTest, AFoundComponentIsCachedUntilItIsDestroyedOrTheTableIsRebuilt)
{
    UIBase* widget = MakeWidget("ShopWindow", {"Txt_Title"});
    widget->Init(std::nullopt, 0);
    Engine::SceneObject* title = widget->GetSceneObject("Txt_Title");
    auto* text = title->AddComponent<Engine::Text>();
    // This first lookup fills the cache that the next steps rely on.
    ASSERT_EQ(widget->GetText("Txt_Title"), text);

    // The cache answers without asking the table again.
    Engine::SceneObject* other = world().CreateObject("Other");
    auto* otherText = other->AddComponent<Engine::Text>();
    // Adding an existing name replaces the table's entry without touching a component already
    // cached under it.
    widget->AddOneItemToObjectList("Txt_Title", other);
    EXPECT_EQ(widget->GetText("Txt_Title"), text);

    // A cached component that is gone is looked up again, never handed out.
    world().DestroyImmediate(text);
    // With the cached text gone, the lookup goes back to the table, which now names the other
    // object.
    EXPECT_EQ(widget->GetText("Txt_Title"), otherText);

    // Init rebuilds the table from the list and empties the caches.
    widget->Init(std::nullopt, 0);
    // The name means the original object again, and its text was destroyed above. Had either the
    // table or the cache survived Init, the other object's text would have come back.
    EXPECT_EQ(ThrownMessage([&] { (void)widget->GetText("Txt_Title"); }), "ShopWindow GetText ->Txt_Title<- is Null !");
}

TEST_F(UIBaseTest, SettersReachTheirChildComponents)
{
    UIBase* widget = MakeWidget("ShopWindow", {"Txt_Desc", "Img_Icon", "Rect_Bar", "Btn_Buy", "Slider_Volume"});
    widget->Init(std::nullopt, 0);
    auto* text = widget->GetSceneObject("Txt_Desc")->AddComponent<Engine::Text>();
    auto* image = widget->GetSceneObject("Img_Icon")->AddComponent<Engine::Image>();
    auto* rect = widget->GetSceneObject("Rect_Bar")->AddComponent<Engine::RectTransform>();
    auto* button = widget->GetSceneObject("Btn_Buy")->AddComponent<Engine::Button>();
    auto* slider = widget->GetSceneObject("Slider_Volume")->AddComponent<Engine::Slider>();

    // In memory the text holds a backslash and an n, which become a line break. The two
    // backslashes before the x stay as they are.
    widget->SetText("Txt_Desc", "first\\nsecond\\\\x");
    EXPECT_EQ(text->text(), "first\nsecond\\\\x");
    widget->SetImageColor("Img_Icon", 0.25f, 0.5f, 0.75f, 1.0f);
    // Only the fourth part changes, from 1 to 0.5; the colour set just before is kept.
    widget->SetImageAlpha("Img_Icon", 0.5f);
    EXPECT_EQ(image->color(), (Engine::Color{0.25f, 0.5f, 0.75f, 0.5f}));
    widget->SetImageFillAmount("Img_Icon", 0.25f);
    EXPECT_EQ(image->fillAmount(), 0.25f);
    // The two width setters differ. Here 10 is stored as -20 in sizeDelta with 40 as the height,
    // while SetWidth below stores both of its numbers as given.
    widget->SetRectWidth("Rect_Bar", 10, 40);
    EXPECT_EQ(rect->sizeDelta(), (Engine::Vector2{-20, 40}));
    widget->SetWidth("Rect_Bar", 300, 50);
    EXPECT_EQ(rect->sizeDelta(), (Engine::Vector2{300, 50}));
    widget->SetButtonInteractable("Btn_Buy", false);
    // Interactable and enabled are separate flags, so each is set and checked on its own.
    widget->SetEnabeled("Btn_Buy", false);
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(button->enabled());
    widget->SetSlider("Slider_Volume", 0.5f);
    EXPECT_EQ(slider->value(), 0.5f);
    widget->SetActive("Txt_Desc", false);
    EXPECT_FALSE(text->sceneObject().activeSelf());
    widget->SetScale("Img_Icon", 2, 3, 4);
    EXPECT_EQ(image->sceneObject().transform().localScale(), (Engine::Vector3{2, 3, 4}));
}

// The conversion works axis by axis with the scale of the camera's root: division on the way to UI
// positions, multiplication on the way back.
TEST_F(UIBaseTest, PositionsConvertByTheScaleOfTheUICamerasRoot)
{
    Engine::SceneObject* uiRoot = world().CreateObject("UIManager");
    // The conversions are static and take no widget, so the managers must exist in the world
    // before the first call.
    auto* layers = uiRoot->AddComponent<UILayerManager>();
    uiRoot->AddComponent<UIAnimManager>();
    uiRoot->AddComponent<UIStackManager>();
    Engine::SceneObject* cameraRoot = world().CreateObject("CameraRoot");
    // Three different scales, one of them below 1, so that swapped axes or a multiplication in
    // place of a division would show.
    cameraRoot->transform().SetLocalScale({2, 4, 0.5f});
    UICameraData main;
    main.m_key = "Main";
    main.m_root = cameraRoot->Handle();
    // The list takes a copy, so key and root have to be set before this line.
    layers->UICameraList.push_back(main);

    // 4 / 2 = 2, 4 / 4 = 1 and 4 / 0.5 = 8.
    EXPECT_EQ(UIBase::WorldPosToUIPos({4, 4, 4}, "Main"), (Engine::Vector3{2, 1, 8}));
    EXPECT_EQ(UIBase::UIPosToWorldPos({2, 1, 8}, "Main"), (Engine::Vector3{4, 4, 4}));
    EXPECT_EQ(UIBase::WorldPosToUIPos({4, 4, 4}, ""), (Engine::Vector3{2, 1, 8}));
    // A key that no camera has throws instead of falling back to another camera.
    EXPECT_EQ(ThrownMessage([] { (void)UIBase::WorldPosToUIPos({}, "Other"); }), "Dont Find UILayerData by Other");
}

// The last argument chooses the space, true for local and false for world, in both the setter and
// the getter.
TEST_F(UIBaseTest, PositionsAreLocalOrInTheWorldThroughTheParent)
{
    UIBase* widget = MakeWidget("ShopWindow", {"Img_Icon"});
    // The parent stands at x = 10, so the two spaces differ by 10: world 15 is local 5, and local
    // 1 is world 11.
    widget->sceneObject().transform().SetLocalPosition({10, 0, 0});
    widget->GetSceneObject("Img_Icon")->AddComponent<Engine::RectTransform>();

    widget->SetPosition("Img_Icon", 15, 2, 0, false);
    EXPECT_EQ(widget->GetPosition("Img_Icon", true), (Engine::Vector3{5, 2, 0}));
    EXPECT_EQ(widget->GetPosition("Img_Icon", false), (Engine::Vector3{15, 2, 0}));
    widget->SetPosition("Img_Icon", 1, 1, 0, true);
    EXPECT_EQ(widget->GetPosition("Img_Icon", false), (Engine::Vector3{11, 1, 0}));
}

// A life-cycle child that writes its calls into a list shared with others, so the order across
// several children can be checked. It can be told to fail in Dispose.
class Recorded : public UILifeCycleInterface {
public:
    explicit Recorded(std::vector<std::string>& calls, std::string name, bool fails = false)
        : m_calls(calls), m_name(std::move(name)), m_fails(fails)
    {
    }
    void Init(const std::string& UIEventKey, int id) override { m_calls.push_back(m_name + " init " + UIEventKey + " " + std::to_string(id)); }
    void Dispose() override
    {
        // Written before the throw, so a failing child still shows that its Dispose was reached.
        m_calls.push_back(m_name + " dispose");
        if (m_fails) throw std::runtime_error(m_name + " broke");
    }

private:
    // Held by reference: the list must outlive the recorders, so the test declares it before them.
    std::vector<std::string>& m_calls;
    std::string m_name;
    bool m_fails;
};

// A widget whose destroy hook throws, to see that Dispose carries on after it.
class FailingWidget : public UIBase {
protected:
    void OnUIDestroy() override { throw std::runtime_error("destroy broke"); }
};

TEST_F(UIBaseTest, DisposeGoesOnPastAFailingDestroyHookAndFailingLifeCycleChildren)
{
    Engine::SceneObject* object = world().CreateObject("BagWindow");
    auto* widget = object->AddComponent<FailingWidget>();
    widget->Init(std::nullopt, 1);
    std::vector<std::string> calls;
    // The widget gets plain pointers to these locals and outlives them in the world. Dispose
    // empties its list before they go out of scope.
    Recorded first(calls, "first", true);
    Recorded second(calls, "second");
    // Adding a child initialises it at once with the widget's event key and its place in the list,
    // hence the ids 0 and 1.
    widget->AddLifeCycleComponent(&first);
    widget->AddLifeCycleComponent(&second);

    widget->Dispose();

    EXPECT_THAT(calls, ElementsAre("first init BagWindow@1 0", "second init BagWindow@1 1", "first dispose", "second dispose"));
    // The hook runs first, then the children in the order they were added. Each failure is caught
    // and logged separately, so neither the hook nor the first child keeps the second from being
    // disposed.
    EXPECT_THAT(log.Errors(), ElementsAre("UIBase Dispose Exception -> UIEventKey: BagWindow@1 Exception: destroy broke",
                                          "UIBase DisposeLifeComponent Exception -> UIEventKey: BagWindow@1 Exception: first broke"));
    // The list is emptied: a second Dispose disposes nothing again.
    calls.clear();
    widget->Dispose();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
