// The toolkit's components as templates name them: their fields, their references inside the
// copy, and the changes the controls report.
#include "platform/engine/Camera.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/UIComponents.h"
#include "platform/engine/ui/UIView.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/platform/engine/ui/UITestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace UITestKit;
using Engine::RectTransform;

// Builds scene objects from JSON templates and checks that fields, references and logged errors
// come out as written, then drives a toggle, slider, input field and image by hand. Make parses
// the JSON into a template, Instantiate turns that template into live objects, and the tests read
// them back through Find and GetComponent. Paths in the JSON, such as List/Viewport/Content, start
// below the root of the copy, not at the object that holds the reference. Logged errors add up
// over a whole test, so a test that counts them case by case has to compare with the count before.
class UIComponentsTest : public UITest {
protected:
    // The JSON has to parse. A failure is recorded with the parser's message but does not end the
    // test, and callers use the returned pointer without a check of their own.
    std::shared_ptr<Engine::SceneObjectTemplate> Make(const std::string& json)
    {
        std::string error;
        auto made = Engine::SceneObjectTemplate::FromJson("Window", json, error);
        EXPECT_TRUE(made) << error;
        return made;
    }
};

// The canvas names Eye before that child appears in the text, and the ScrollRect on List points at
// its own descendants by paths from the root. Several values differ from the defaults seen in the
// tests below, such as duration 0.5 against 0.25 and rich text off against on, so a field that was
// ignored would show.
constexpr const char* kWindow = R"({
    "name": "Window",
    "components": [{"type": "Engine.RectTransform"},
                   {"type": "Engine.Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "Eye",
                    "sortingOrder": 4, "overrideSorting": true, "sortingLayerName": "UI", "planeDistance": 20},
                   {"type": "Engine.GraphicRaycaster"}],
    "children": [
        {"name": "Eye", "components": [{"type": "Engine.Camera", "orthographicSize": 8, "depth": 2}]},
        {"name": "List", "components": [
            {"type": "Engine.RectTransform", "sizeDelta": [300, 200], "anchoredPosition": [10, 20]},
            {"type": "Engine.Image", "fillAmount": 2, "color": [1, 0, 0, 1], "raycastTarget": false},
            {"type": "Engine.ScrollRect", "content": "List/Viewport/Content", "viewport": "List/Viewport",
             "horizontal": true, "movementType": "Unrestricted"},
            {"type": "Engine.CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
         "children": [{"name": "Viewport", "components": [{"type": "Engine.RectTransform"}],
                       "children": [{"name": "Content", "components": [{"type": "Engine.RectTransform"}]}]}]},
        {"name": "Ok", "components": [{"type": "Engine.Button", "interactable": false},
                                      {"type": "Engine.Text", "text": "OK", "fontSize": 30, "supportRichText": false},
                                      {"type": "Engine.UIView", "duration": 0.5, "shown": false}]}
    ]})";

TEST_F(UIComponentsTest, TemplatesNameTheToolkitsComponentsWithTheirFieldsAndReferences)
{
    auto window = Make(kWindow);
    // Two copies from one template show that instantiating leaves the template usable and that
    // references do not leak from one copy into the other.
    SceneObject* first = window->Instantiate();
    SceneObject* second = window->Instantiate();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (SceneObject* copy : {first, second}) {
        auto* canvas = copy->GetComponent<Engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->renderMode(), Engine::RenderMode::ScreenSpaceCamera);
        // The expected camera is looked up in the same copy. A reference resolved once and shared
        // by both copies would fail for at least one of them.
        EXPECT_EQ(canvas->worldCamera(), copy->Find("Eye")->GetComponent<Engine::Camera>());
        EXPECT_EQ(canvas->sortingOrder(), 4);
        EXPECT_TRUE(canvas->overrideSorting());
        EXPECT_EQ(canvas->sortingLayerName(), "UI");
        EXPECT_EQ(canvas->planeDistance(), 20);
        EXPECT_NE(copy->GetComponent<Engine::GraphicRaycaster>(), nullptr);
        EXPECT_EQ(copy->Find("Eye")->GetComponent<Engine::Camera>()->orthographicSize(), 8);

        SceneObject* list = copy->Find("List");
        // No anchors are given, so the rect's size is sizeDelta itself and not something derived
        // from the parent.
        EXPECT_EQ(list->GetComponent<RectTransform>()->rect().size(), (Vector2{300, 200}));
        EXPECT_EQ(list->GetComponent<RectTransform>()->anchoredPosition(), (Vector2{10, 20}));
        auto* image = list->GetComponent<Engine::Image>();
        EXPECT_EQ(image->fillAmount(), 1) << "clamped";
        EXPECT_EQ(image->color(), (Engine::Color{1, 0, 0, 1}));
        EXPECT_FALSE(image->raycastTarget());
        auto* scroll = list->GetComponent<Engine::ScrollRect>();
        EXPECT_EQ(scroll->content(), copy->Find("List/Viewport/Content")->GetComponent<RectTransform>());
        EXPECT_EQ(scroll->viewport(), copy->Find("List/Viewport")->GetComponent<RectTransform>());
        EXPECT_TRUE(scroll->horizontal());
        EXPECT_EQ(scroll->movementType(), Engine::ScrollRect::MovementType::Unrestricted);
        EXPECT_EQ(list->GetComponent<Engine::CanvasGroup>()->alpha(), 0.5f);
        EXPECT_FALSE(list->GetComponent<Engine::CanvasGroup>()->blocksRaycasts());

        SceneObject* ok = copy->Find("Ok");
        EXPECT_FALSE(ok->GetComponent<Engine::Button>()->interactable());
        EXPECT_EQ(ok->GetComponent<Engine::Text>()->text(), "OK");
        EXPECT_EQ(ok->GetComponent<Engine::Text>()->fontSize(), 30);
        EXPECT_FALSE(ok->GetComponent<Engine::Text>()->supportRichText());
        EXPECT_TRUE(Engine::Text().supportRichText());  // on unless switched off
        EXPECT_EQ(ok->GetComponent<Engine::UIView>()->duration(), 0.5f);
        // No frame has been stepped yet, so "shown": false has to take effect during instantiation
        // and not through an animated hide.
        EXPECT_EQ(ok->GetComponent<Engine::UIView>()->state(), Engine::UIView::State::Hidden);
    }
    // Covers both copies. It also shows that fillAmount 2 is clamped quietly, unlike the fields
    // below that are refused with an error.
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 0);
    // The names were already resolved by the templates above, so this call is a repeat.
    Engine::RegisterUIComponents();
    EXPECT_NE(Engine::ComponentRegistry::Find("Engine.EventSystem"), nullptr) << "registering again is harmless";
}

// One template is instantiated twice, and only the parent differs: under a canvas it keeps the
// position and size from the JSON, alone it becomes a root canvas and takes both from the screen.
TEST_F(UIComponentsTest, AWindowCanvasMadeUnderAnotherCanvasKeepsItsOwnPlace)
{
    SceneObject* layer = MakeCanvas("Layer");
    auto window = Make(R"({"name": "Popup", "position": [5, 6, 0], "scale": [1, 1, 1],
        "components": [{"type": "Engine.RectTransform", "sizeDelta": [200, 100]},
                       {"type": "Engine.Canvas", "overrideSorting": true, "sortingOrder": 3}]})");
    SceneObject* popup = window->Instantiate(layer);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform().localPosition(), (Engine::Vector3{5, 6, 0}));
    EXPECT_EQ(popup->GetComponent<RectTransform>()->rect().size(), (Vector2{200, 100}));
    SceneObject* alone = window->Instantiate();
    EXPECT_EQ(alone->GetComponent<RectTransform>()->rect().size(), (Vector2{1080, 1920}))
        << "a root canvas covers the screen";
    // The middle of the 1080 x 1920 screen, in place of the (5, 6) the template asks for.
    EXPECT_EQ(alone->transform().position(), (Engine::Vector3{540, 960, 0}));
}

// A refused field keeps its default, and fields after it in the same component still apply: pivot
// follows the bad sizeDelta, sortingOrder follows two bad fields and depth follows the bad
// cullingMask.
TEST_F(UIComponentsTest, AFieldOfTheWrongFormIsLoggedAndSkippedAndTheRestApply)
{
    SceneObject* made = Make(R"({"components": [
        {"type": "Engine.RectTransform", "sizeDelta": "wide", "pivot": [0, 1]},
        {"type": "Engine.Canvas", "renderMode": "Sideways", "scaleFactor": -1, "sortingOrder": 2},
        {"type": "Engine.Camera", "cullingMask": 18446744073709551614, "depth": 3},
        {"type": "Engine.ScrollRect", "content": "Nowhere"}]})")->Instantiate();
    ASSERT_NE(made, nullptr);
    auto* rect = made->GetComponent<RectTransform>();
    EXPECT_EQ(rect->pivot(), (Vector2{0, 1}));
    // The default size, since "wide" is not a list of two numbers.
    EXPECT_EQ(rect->sizeDelta(), (Vector2{100, 100}));
    auto* canvas = made->GetComponent<Engine::Canvas>();
    EXPECT_EQ(canvas->renderMode(), Engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->scaleFactor(), 1);
    EXPECT_EQ(canvas->sortingOrder(), 2);
    EXPECT_EQ(made->GetComponent<Engine::ScrollRect>()->content(), nullptr);
    // The number is 2^64 - 2, which would turn into -2 if it were cut down to a signed integer.
    // The default of -1 therefore tells a refusal from a wrap.
    EXPECT_EQ(made->GetComponent<Engine::Camera>()->cullingMask(), -1) << "a number out of range does not wrap";
    EXPECT_EQ(made->GetComponent<Engine::Camera>()->depth(), 3);
    // One error for each bad entry: sizeDelta, renderMode, scaleFactor, cullingMask and the
    // content path that leads nowhere.
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 5);
    for (const char* part : {"\"sizeDelta\" is skipped, a list of two numbers", "one of ScreenSpaceOverlay",
                             "\"scaleFactor\" is skipped", "refers to \"Nowhere\"", "\"cullingMask\" is skipped"}) {
        bool found = false;
        // Matches a part of the text in any logged line, so neither the order of the errors nor
        // their full wording is fixed here.
        for (const auto& line : Logged()) found = found || line.text.find(part) != std::string::npos;
        EXPECT_TRUE(found) << part;
    }
}

TEST_F(UIComponentsTest, ANumberOutsideItsRangeIsRefusedByNameAndTheValueBeforeItStays)
{
    struct Case {
        const char* component;
        const char* field;
        const char* number;
        // For a refused number this is the component's default: 5 for orthographicSize, 1 for
        // scaleFactor, 0.25 for duration.
        float expected;  // what the component holds after the fields
        bool refused;
    };
    // Reads the one field each component is tested for. Any name other than the first two falls
    // through to UIView, so a case for another component needs a branch of its own.
    const auto held = [](SceneObject* made, const std::string& component) {
        if (component == "Engine.Camera") return made->GetComponent<Engine::Camera>()->orthographicSize();
        if (component == "Engine.Canvas") return made->GetComponent<Engine::Canvas>()->scaleFactor();
        return made->GetComponent<Engine::UIView>()->duration();
    };
    // Zero is refused for orthographicSize and scaleFactor but accepted for duration, where only
    // the negative number is out of range. The last case has the wrong form instead of a wrong
    // value and ends the same way.
    for (const Case& c : {Case{"Engine.Camera", "orthographicSize", "0", 5, true}, Case{"Engine.Camera", "orthographicSize", "0.5", 0.5f, false},
                          Case{"Engine.Canvas", "scaleFactor", "0", 1, true}, Case{"Engine.Canvas", "scaleFactor", "2", 2, false},
                          Case{"Engine.UIView", "duration", "-0.5", 0.25f, true}, Case{"Engine.UIView", "duration", "0", 0, false},
                          Case{"Engine.UIView", "duration", "\"long\"", 0.25f, true}}) {
        // The log is not cleared between cases, so each one counts only the errors it adds.
        const int before = CountLogged(Engine::LogType::Error);
        // The number is pasted in as raw JSON, which is why the text case carries its own quotes.
        // The third UIView-free case, for example, gives {"components": [{"type": "Engine.Canvas",
        // "scaleFactor": 0}]}.
        const std::string json = std::string(R"({"components": [{"type": ")") + c.component + R"(", ")" + c.field + "\": " + c.number + "}]}";
        SceneObject* made = Make(json)->Instantiate();
        ASSERT_NE(made, nullptr) << json;
        EXPECT_EQ(held(made, c.component), c.expected) << json;
        EXPECT_EQ(CountLogged(Engine::LogType::Error) - before, c.refused ? 1 : 0) << json;
        if (c.refused) {
            EXPECT_NE(Logged().back().text.find("\"" + std::string(c.field) + "\" is skipped"), std::string::npos) << Logged().back().text;
        }
    }
}

TEST_F(UIComponentsTest, ControlsReportChangesOnly)
{
    SceneObject* object = world().CreateObject("Controls");
    auto* toggle = object->AddComponent<Engine::Toggle>();
    auto* slider = object->AddComponent<Engine::Slider>();
    auto* field = object->AddComponent<Engine::InputField>();
    auto* image = object->AddComponent<Engine::Image>();
    std::vector<std::string> changes;
    toggle->onValueChanged().Add([&](bool on) { changes.push_back(on ? "on" : "off"); });
    // Tenths as a whole number, so 0.5 is noted as "5" and 1 as "10".
    slider->onValueChanged().Add([&](float v) { changes.push_back(std::to_string(static_cast<int>(v * 10))); });
    field->onValueChanged().Add([&](const std::string& text) { changes.push_back(text); });

    // The first call reports "on" and the repeat is silent. The quiet call then switches off
    // without a note, so the click flips back to on and gives the second "on"; had the quiet call
    // changed nothing, the click would give "off".
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    toggle->OnPointerClick({});
    // 0.5 gives "5", 7 is clamped to 1 and gives "10", and setting 1 again is silent. Shrinking
    // the range to 0..0.5 pulls the value down to 0.5, which counts as a change and gives the last
    // "5".
    slider->SetValue(0.5f);
    slider->SetValue(7);
    slider->SetValue(1);
    slider->SetRange(0, 0.5f);
    field->SetText("abc");
    field->SetText("abc");
    EXPECT_EQ(changes, (std::vector<std::string>{"on", "on", "5", "10", "5", "abc"}));
    // Values are held to 0..1. NaN needs its own handling because it compares false with both
    // limits; it has to end as 0.
    for (const auto& [set, read] : {std::pair{-1.0f, 0.0f}, {0.25f, 0.25f}, {3.0f, 1.0f}, {NAN, 0.0f}}) {
        image->SetFillAmount(set);
        EXPECT_EQ(image->fillAmount(), read) << set;
    }
}

}  // namespace
