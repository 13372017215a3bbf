// The UI cameras of the UI root and the parenting of windows under their layer's node.
#include "ui/windows/UILayerManager.h"

#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/ThrownMessage.h"
#include "tests/ui/windows/WindowsFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using Quillborne::Testing::ThrownMessage;

namespace Quillborne::Framework::UI::Testing {
namespace {

// Checks which camera entry and layer node a window ends up under, and what layering does to its
// transform. Most tests reach the manager through UIManager, change or read its UICameraList
// directly, and compare scene objects by pointer, so a node that merely has the right name does
// not pass. Tests that need a choice between cameras call AddSecondCamera first, since lookups
// walk that same list. The last test leaves the shared root alone: it builds a root of its own
// from JSON and reads the log.
class UILayerManagerTest : public WindowsTest {
protected:
    // A reference to the live component, so changes a test makes to UICameraList are what the
    // manager's next lookup sees. The root must exist when this is called.
    UILayerManager& Layers() { return *UIManager::UILayerManager(); }

    // A second UI camera beside the first, with its own five layer nodes.
    Engine::SceneObject* AddSecondCamera()
    {
        Engine::SceneObject* root = world().CreateObject("SecondCamera");
        // Camera and canvas stay unset: the tests that use this entry need its key and its layer
        // nodes.
        UICameraData data;
        data.m_key = "Second";
        data.m_root = Engine::ObjectHandle<Engine::SceneObject>(root);
        // The names matter to the callers, which find the nodes again by name. They sit directly
        // under the root here, while the first camera has a Canvas in between, hence
        // second->Find("PopUp") against "UICamera/Canvas/PopUp".
        auto node = [&](const char* name) {
            Engine::SceneObject* child = world().CreateObject(name);
            child->SetParent(root);
            return Engine::ObjectHandle<Engine::Transform>(&child->transform());
        };
        data.m_GameUILayerParent = node("GameUI");
        data.m_FixedLayerParent = node("Fixed");
        data.m_NormalLayerParent = node("Normal");
        data.m_TopbarLayerParent = node("TopBar");
        data.m_PopUpLayerParent = node("PopUp");
        // Appended, so the root's own camera stays at index 0, which is the entry an empty key is
        // expected to give.
        Layers().UICameraList.push_back(std::move(data));
        return root;
    }
};

TEST_F(UILayerManagerTest, TheRootTemplateGivesTheCameraDataItsOwnParts)
{
    // Fatal on purpose: the next line reads index 0.
    ASSERT_EQ(Layers().UICameraList.size(), 1u);
    const UICameraData& data = Layers().UICameraList[0];
    Engine::SceneObject* root = UIManager::UIManagerGo();
    EXPECT_EQ(data.m_key, "UICamera");
    // The expected objects are found by path below the live root, so a handle that pointed into
    // another copy of the template would fail here.
    EXPECT_EQ(data.m_root.Get(), root->Find("UICamera"));
    EXPECT_EQ(data.m_camera.Get(), root->Find("UICamera/Camera")->GetComponent<Engine::Camera>());
    EXPECT_EQ(data.m_canvas.Get(), root->Find("UICamera/Canvas")->GetComponent<Engine::Canvas>());
    EXPECT_EQ(data.m_GameUILayerParent.Get(), &root->Find("UICamera/Canvas/GameUI")->transform());
    EXPECT_EQ(data.m_PopUpLayerParent.Get(), &root->Find("UICamera/Canvas/PopUp")->transform());
    EXPECT_EQ(UIManager::GetCanvas(), data.m_canvas.Get());
    EXPECT_THAT(UIManager::GetCameraNames(), ElementsAre("UICamera"));
    // The root's start-up check found every part.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(UILayerManagerTest, CameraDataIsFoundByKeyTheFirstByNoKeyAndAMissingOneThrows)
{
    AddSecondCamera();
    // There are two entries now, so an empty key really has to choose, and it takes the first.
    EXPECT_EQ(Layers().GetUICameraDataByKey("").m_key, "UICamera");
    EXPECT_EQ(Layers().GetUICameraDataByKey("Second").m_key, "Second");
    EXPECT_EQ(ThrownMessage([&] { (void)Layers().GetUICameraDataByKey("Nowhere"); }), "Dont Find UILayerData by Nowhere");

    // With no entries there is no first one to fall back on, and the message differs from that of
    // an unknown key. This step comes last because the list is gone afterwards.
    Layers().UICameraList.clear();
    EXPECT_EQ(ThrownMessage([&] { (void)Layers().GetUICameraDataByKey(""); }), "UICameraList is null ! ");
}

TEST_F(UILayerManagerTest, SetLayerPutsTheWindowUnderItsLayerNodeOfItsCameraOrTheOneAsked)
{
    Engine::SceneObject* second = AddSecondCamera();
    Engine::SceneObject* canvas = UIManager::UIManagerGo()->Find("UICamera/Canvas");
    struct Case {
        UIType type;
        std::string windowKey;
        // Unset calls the SetLayer form without a key, where the window's own key decides. A set
        // value is passed on and wins over the window's key: Fixed has "Second" on the window but
        // asks for "UICamera", so it lands under the first canvas.
        std::optional<std::string> asked;
        Engine::SceneObject* expected;
    };
    const std::vector<Case> cases = {
        {UIType::Normal, "", std::nullopt, canvas->Find("Normal")},
        {UIType::PopUp, "Second", std::nullopt, second->Find("PopUp")},
        {UIType::Fixed, "Second", "UICamera", canvas->Find("Fixed")},
        {UIType::TopBar, "UICamera", "Second", second->Find("TopBar")},
        {UIType::GameUI, "", "", canvas->Find("GameUI")},
    };
    for (const Case& c : cases) {
        // Each case has a different type, so the number alone tells which one failed.
        SCOPED_TRACE(static_cast<int>(c.type));
        JournalWindow* window = MakeWindow("Window", c.type, c.windowKey);
        if (c.asked)
            Layers().SetLayer(window, *c.asked);
        else
            Layers().SetLayer(window);
        EXPECT_EQ(window->sceneObject().Parent(), c.expected);
    }
    // The unknown key comes from the window itself this time, and the lookup's exception passes
    // out of SetLayer unchanged.
    JournalWindow* window = MakeWindow("Window", UIType::Normal, "Nowhere");
    EXPECT_EQ(ThrownMessage([&] { Layers().SetLayer(window); }), "Dont Find UILayerData by Nowhere");
}

TEST_F(UILayerManagerTest, ALayeredWindowFillsItsLayerOnTopAndAGameWindowKeepsItsPlaceInThePlane)
{
    Engine::SceneObject* normal = UIManager::UIManagerGo()->Find("UICamera/Canvas/Normal");
    JournalWindow* below = MakeWindow("Below", UIType::Normal);
    Layers().SetLayer(below);
    JournalWindow* window = MakeWindow("Window", UIType::Normal);
    // Differs from the local z of 7 set below, so the check can tell which of the two ends up in
    // the anchored position.
    window->m_PosZ = -40;
    auto* rect = window->sceneObject().AddComponent<Engine::RectTransform>();
    // Size, scale and position all start away from the expected values, so a step that layering
    // skipped would show.
    rect->SetSizeDelta({300, 200});
    window->sceneObject().transform().SetLocalScale({2, 2, 2});
    window->sceneObject().transform().SetLocalPosition({5, 6, 7});
    Layers().SetLayer(window);
    Layers().SetLayer(below);  // layered again: drawn on top once more

    // The last child is drawn on top. The second SetLayer of `below` must have moved it past
    // `window`, which was layered in between.
    EXPECT_EQ(normal->GetChild(normal->ChildCount() - 1), &below->sceneObject());
    // Anchors from (0,0) to (1,1) with a size delta of zero stretch the rect to exactly its
    // parent, so the 300 by 200 is gone.
    EXPECT_EQ(rect->anchorMin(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(rect->anchorMax(), (Engine::Vector2{1, 1}));
    EXPECT_EQ(rect->sizeDelta(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(rect->anchoredPosition3D(), (Engine::Vector3{0, 0, -40}));
    EXPECT_EQ(window->sceneObject().transform().localScale(), (Engine::Vector3{1, 1, 1}));

    Engine::SceneObject* game = UIManager::UIManagerGo()->Find("UICamera/Canvas/GameUI");
    JournalWindow* first = MakeWindow("First", UIType::GameUI);
    Layers().SetLayer(first);
    JournalWindow* hud = MakeWindow("Hud", UIType::GameUI);
    auto* hudRect = hud->sceneObject().AddComponent<Engine::RectTransform>();
    hudRect->SetSizeDelta({50, 50});
    hud->sceneObject().transform().SetLocalPosition({5, 6, 7});
    Layers().SetLayer(hud);
    Layers().SetLayer(first);  // not moved to the top

    // The same repeated call that moved a Normal window to the end leaves a GameUI window at index
    // 0.
    EXPECT_EQ(game->GetChild(0), &first->sceneObject());
    // x and y survive and z goes from 7 to 0, unlike the Normal window above, whose x and y were
    // cleared.
    EXPECT_EQ(hud->sceneObject().transform().localPosition(), (Engine::Vector3{5, 6, 0}));
    EXPECT_EQ(hudRect->sizeDelta(), (Engine::Vector2{0, 0}));
}

TEST_F(UILayerManagerTest, TheStartUpCheckLogsEveryMissingPartOfEveryEntry)
{
    std::string error;
    auto made = Engine::SceneObjectTemplate::FromJson("BrokenRoot", R"({
        "name": "BrokenRoot",
        "components": [{"type": "Quillborne.Framework.UI.UILayerManager", "UICameraList": [
            {"m_key": "Full", "m_root": "", "m_camera": "Cam", "m_GameUILayerParent": "", "m_FixedLayerParent": "",
             "m_NormalLayerParent": "", "m_TopbarLayerParent": "", "m_PopUpLayerParent": ""},
            {"m_key": "Bare", "m_canvas": "Cam"}]}],
        "children": [{"name": "Cam", "components": [{"type": "Engine.Camera"}]}]})",
                                                      error);
    ASSERT_NE(made, nullptr) << error;
    // The check runs during Instantiate, so clearing between parsing and instantiating leaves just
    // its messages.
    log.Clear();
    ASSERT_NE(made->Instantiate(), nullptr);

    // ElementsAre fixes both count and order, so the check must go on after the first missing
    // part. The index counts from zero: "Bare" is the second entry, hence 1. "Full" adds no line
    // although it has no m_canvas, so the canvas is not among the parts checked.
    EXPECT_THAT(log.Errors(), ElementsAre("UILayerManager :Root is null!  key : Bare index : 1",
                                          "UILayerManager :Camera is null!  key : Bare index : 1",
                                          "UILayerManager :GameUILayerParent is null! key : Bare index : 1",
                                          "UILayerManager :FixedLayerParent is null! key : Bare index : 1",
                                          "UILayerManager :NormalLayerParent is null! key : Bare index : 1",
                                          "UILayerManager :TopbarLayerParent is null! key : Bare index : 1",
                                          "UILayerManager :popUpLayerParent is null! key : Bare index : 1"));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
