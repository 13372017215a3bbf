// The window manager's lookups and in-place operations: the root found by its layer manager,
// windows and widgets by event key, show and hide, destroying (also while open), the
// screen's top offset and the module accessors.
#include "ui/windows/UIManager.h"

#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "tests/support/ThrownMessage.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/widgets/WidgetComponents.h"
#include "ui/windows/UIAnimManager.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIStackManager.h"
#include "ui/windows/UISystemEvent.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Quillborne::Testing::ThrownMessage;

namespace Quillborne::Framework::UI::Testing {
namespace {

// Works on windows that MakeWindow prepares hidden and Open shows in the same call, so no template
// load and no waiting is involved. The tests look at the manager from three sides: its lists of
// open and hidden windows, its stacks, and the `journal` of events the windows write.
// RecordAllEvents is called after the windows are open and the journal is cleared between steps,
// so an expected list holds just the events of the step before it.
class UIManagerLookupTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        RegisterWidgetComponents();
    }

    JournalWindow* Open(const std::string& name, UIType type = UIType::Normal)
    {
        JournalWindow* window = MakeWindow(name, type);
        // Opening by name takes a hidden window of that name, so it must return the one just made
        // and not create another.
        EXPECT_EQ(UIManager::OpenUIWindow(name), window);
        return window;
    }

    // A child item of `parent` made from a pooled widget template of that name.
    UIBase* Item(UIBase& parent, const std::string& name)
    {
        std::string error;
        // The name is put into the JSON unescaped and later becomes part of the item's event key,
        // so the underscores the tests use reach the key as they are.
        auto made = Engine::SceneObjectTemplate::FromJson(
            name, R"({"name": ")" + name + R"(", "components": [{"type": "Quillborne.Framework.UI.UIBase"}]})", error);
        EXPECT_NE(made, nullptr) << error;
        return parent.CreateItem(made, &parent.sceneObject(), true);
    }
};

TEST_F(UIManagerLookupTest, TheRootIsTheObjectWithTheLayerManagerNotJustAnyObjectOfItsName)
{
    // Destroyed at once, not at the end of the frame, so the lookups below cannot come across the
    // old root.
    world().DestroyImmediate(UIManager::UIManagerGo());
    // Named like the root, without its managers: the singleton holder is one such object.
    Engine::SceneObject* decoy = world().CreateObject("UIManager");
    // Brings the singleton's holder into being as well, so more than one object without managers
    // carries the root's name.
    ASSERT_NE(UIManager::Instance(), nullptr);

    // The old root is gone, so this call has to produce a new one with its managers rather than
    // settle for an object of the same name.
    Engine::SceneObject* root = UIManager::UIManagerGo();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, decoy);
    EXPECT_NE(UIManager::UILayerManager(), nullptr);
    EXPECT_NE(UIManager::UIStackManager(), nullptr);
    EXPECT_NE(UIManager::UIAnimManager(), nullptr);
    EXPECT_NE(UIManager::EventSystem(), nullptr);

    // A root of another name that carries the managers is taken as it is.
    world().DestroyImmediate(root);
    Engine::SceneObject* own = world().CreateObject("MyUIRoot");
    auto* layers = own->AddComponent<UILayerManager>();
    own->AddComponent<UIStackManager>();
    own->AddComponent<UIAnimManager>();
    // The component decides and not the name, and the root destroyed just before must not be
    // returned from memory.
    EXPECT_EQ(UIManager::UIManagerGo(), own);
    EXPECT_EQ(UIManager::UILayerManager(), layers);
}

TEST_F(UIManagerLookupTest, EventKeysFindTheWindowAndChildItemsWhoseNamesHoldUnderscores)
{
    // Two windows of the same name come first, so the tested one gets id 2 and a lookup that
    // ignored the id would return the wrong window.
    Open("W");
    Open("W");
    JournalWindow* window = Open("W");
    ASSERT_EQ(window->UIEventKey(), "W@2");
    UIBase* buy = Item(*window, "Btn_Buy");
    UIBase* icon = Item(*buy, "Icon_Gold");
    UIBase* plain = Item(*window, "Btn");
    // An item's key is its parent's key, an underscore, its name and its id. Ids count within one
    // parent across all names: Btn_Buy gets 0 and Btn gets 1 under the window, while Icon_Gold
    // starts at 0 again under Btn_Buy.
    ASSERT_EQ(buy->UIEventKey(), "W@2_Btn_Buy@0");
    ASSERT_EQ(icon->UIEventKey(), "W@2_Btn_Buy@0_Icon_Gold@0");
    ASSERT_EQ(plain->UIEventKey(), "W@2_Btn@1");
    JournalWindow* under = Open("Shop_Main");

    struct Case {
        const char* key;
        UIBase* found;
    };
    for (const Case& c : std::vector<Case>{{"W@2", window},
                                           {"W@2_Btn_Buy@0", buy},
                                           {"W@2_Btn_Buy@0.Btn_Ok.0.OnClick", buy},
                                           {"W@2_Btn_Buy@0_Icon_Gold@0", icon},
                                           {"W@2_Btn@1", plain},
                                           {"Shop_Main@0.Btn.x.OnClick", under}})
        EXPECT_EQ(UIManager::GetUIBaseByEventKey(c.key), c.found) << c.key;
    EXPECT_EQ(UIManager::GetUIWindowByEventKey("W@2"), window);
    EXPECT_EQ(UIManager::GetUIWindowByEventKey("Shop_Main@0"), under);

    struct Refused {
        // Held as a function so that the call runs inside ThrownMessage, where its exception is
        // caught.
        std::function<void()> call;
        std::string message;
    };
    // The window is looked up before the item. With an unknown window the message names just the
    // window part, "Nope@0", and with a known window the missing item is reported by the window
    // with the whole key.
    for (const Refused& r : std::vector<Refused>{
             {[] { (void)UIManager::GetUIWindowByEventKey("W@7"); },
              "UIManager: GetUIWindowByEventKey error dont find UI name: ->W@7<-  W"},
             {[] { (void)UIManager::GetUIWindowByEventKey("Nope@0"); },
              "UIManager: GetUIWindowByEventKey error dont find UI name: ->Nope@0<-  Nope"},
             {[] { (void)UIManager::GetUIBaseByEventKey("Nope@0_Btn@0"); },
              "UIManager: GetUIWindowByEventKey error dont find UI name: ->Nope@0<-  Nope"},
             {[] { (void)UIManager::GetUIBaseByEventKey("W@2_Btn_Sell@0"); },
              "W GetItemByKey Exception Dont find Item: W@2_Btn_Sell@0"},
         })
        EXPECT_EQ(ThrownMessage(r.call), r.message);

    // A closed window is no longer found by its key.
    UIManager::CloseUIWindow(window, false);
    // Two other windows named W are still open, so the name is found and it is the id that no
    // longer matches.
    EXPECT_EQ(ThrownMessage([] { (void)UIManager::GetUIBaseByEventKey("W@2_Btn_Buy@0"); }),
              "UIManager: GetUIWindowByEventKey error dont find UI name: ->W@2<-  W");
}

TEST_F(UIManagerLookupTest, ShowAndHideActInPlaceAndANameWithoutAnOpenWindowIsLogged)
{
    JournalWindow* shop = Open("Shop");
    JournalWindow* bag = Open("Bag", UIType::PopUp);
    JournalWindow* hud = Open("Hud", UIType::GameUI);
    RecordAllEvents();

    // Hiding changes the status and the active state, but the window is not moved to the hidden
    // list and can be shown again without an open.
    EXPECT_EQ(UIManager::HideUI("Shop"), shop);
    EXPECT_EQ(shop->windowStatus, UIWindowBase::WindowStatus::Hide);
    EXPECT_FALSE(shop->sceneObject().activeSelf());
    EXPECT_TRUE(UIManager::GetIsExits(shop));  // still open, still stacked
    EXPECT_EQ(UIManager::UIStackManager()->GetLastUI(UIType::Normal), shop);
    EXPECT_EQ(UIManager::ShowUI(shop), shop);
    EXPECT_EQ(shop->windowStatus, UIWindowBase::WindowStatus::Open);
    EXPECT_TRUE(shop->sceneObject().activeSelf());
    EXPECT_THAT(journal, ElementsAre("OnHide Shop", "OnShow Shop"));

    journal.clear();
    UIManager::HideOtherUI("Bag");
    // The order does not follow the opening, which was Shop, Bag, Hud.
    EXPECT_THAT(journal, ElementsAre("OnHide Hud", "OnHide Shop"));  // by name
    EXPECT_TRUE(bag->sceneObject().activeSelf());
    EXPECT_FALSE(hud->sceneObject().activeSelf());
    journal.clear();
    UIManager::ShowOtherUI("Bag");
    EXPECT_THAT(journal, ElementsAre("OnShow Hud", "OnShow Shop"));

    journal.clear();
    log.Clear();
    UIManager::CloseUIWindow(bag, false);
    // Drops the close events of Bag, so the empty journal below speaks for the two failed calls.
    journal.clear();
    // Bag still exists in the hidden list, but showing looks among open windows and does not
    // reopen a closed one.
    EXPECT_EQ(UIManager::ShowUI("Bag"), nullptr);
    EXPECT_EQ(UIManager::HideUI("Missing"), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre("ShowUI Error UI ->Bag<-  not Exist!", "HideUI Error UI ->Missing<-  not Exist!"));
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(bag->sceneObject().activeSelf());
}

TEST_F(UIManagerLookupTest, AWindowDestroyedWhileOpenLeavesItsStackSoEscapeNoLongerReachesIt)
{
    JournalWindow* base = Open("Base", UIType::Normal);
    base->escapeAnswer = true;
    JournalWindow* top = Open("Top", UIType::Normal);
    top->escapeAnswer = true;
    RecordAllEvents();
    Frames(3);

    UIManager::DestroyUI(top);
    // Destroying an open window skips the close events: OnDestroy is the single entry.
    EXPECT_THAT(journal, ElementsAre("OnDestroy Top"));
    EXPECT_FALSE(UIManager::GetIsExits(top));
    EXPECT_FALSE(UIManager::GetIsExitsHide(top));
    // Top was opened last and would be asked first on Escape, so the stack must have fallen back
    // to Base.
    EXPECT_EQ(UIManager::UIStackManager()->GetLastUI(UIType::Normal), base);
    EXPECT_EQ(UIManager::GetNormalUICount(), 1);

    journal.clear();
    // The key press is handled in the next frame. Base alone appears in the journal, so the
    // destroyed window was not asked.
    Engine::Input::PressKey(Engine::KeyCode::Escape);
    Frame();
    EXPECT_THAT(journal, ElementsAre("hook OnEscapeActive Base"));
}

// A window whose exit animation takes two frames.
class SlowExitWindow : public JournalWindow {
public:
    // The callbacks and parameters are taken by value because the routine goes on after its caller
    // has returned. It uses `this` two frames later, so the window object has to live that long
    // even when it was destroyed meanwhile.
    Engine::Routine ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIParams objs) override
    {
        co_await Engine::NextFrame{};
        co_await Engine::NextFrame{};
        animComplete(this, callBack, objs);
    }
};

TEST_F(UIManagerLookupTest, AWindowDestroyedDuringItsExitAnimationNeverEntersTheHiddenList)
{
    auto* window = MakeWindow<SlowExitWindow>("Slow", UIType::Normal);
    ASSERT_EQ(UIManager::OpenUIWindow("Slow"), window);
    Frames(3);

    UIManager::CloseUIWindow(window, true, nullptr, {});
    // The close has begun but is not complete, the moment in which the destroy below has to cut
    // in.
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::CloseAnim);
    UIManager::DestroyUI(window);
    journal.clear();
    // One frame more than the animation needs, so its completion does run.
    Frames(3);  // the exit animation ends after the window went back to its pool

    EXPECT_FALSE(UIManager::GetIsExitsHide(window));
    EXPECT_FALSE(UIManager::GetIsExits(window));
    EXPECT_EQ(UIManager::GetHideUI("Slow"), nullptr);
    // The completion hook is still called, but nothing follows it: no OnClosed and no entry in the
    // hidden list, from which a later open could take a window that is already back in its pool.
    EXPECT_THAT(journal, ElementsAre("hook OnCompleteExitAnim"));
}

TEST_F(UIManagerLookupTest, TheDestroyAllOperationsWalkCopiesAndEmptyTheirLists)
{
    Open("A");
    Open("B", UIType::PopUp);
    JournalWindow* hidden = MakeWindow("C", UIType::Normal);
    RecordAllEvents();

    UIManager::DestroyAllActiveUI();
    // Only the open windows go. C was made but not opened, so it stays hidden until DestroyAllUI.
    EXPECT_THAT(journal, ElementsAre("OnDestroy A", "OnDestroy B"));
    EXPECT_EQ(UIManager::GetUI("A"), nullptr);
    EXPECT_EQ(UIManager::GetUI("B"), nullptr);
    EXPECT_EQ(UIManager::GetHideUI("C"), hidden);
    // Destroying all open windows has to clear the stacks too, not just the list of open ones.
    EXPECT_EQ(UIManager::UIStackManager()->GetLastUI(UIType::PopUp), nullptr);

    journal.clear();
    UIManager::DestroyAllUI();
    EXPECT_THAT(journal, ElementsAre("OnDestroy C"));
    EXPECT_EQ(UIManager::GetHideUI("C"), nullptr);
    // The containers themselves must be empty, with no name left over.
    EXPECT_TRUE(UIManager::s_UIs.empty());
    EXPECT_TRUE(UIManager::s_hideUIs.empty());
}

TEST_F(UIManagerLookupTest, TheTopOffsetIsTheHeightAboveTheSafeAreaLessThirtyAndNeverNegative)
{
    struct Case {
        float safeHeight;
        float offset;
    };
    // The offset is the screen height less the safe height less 30, but at least 0. For 1820 that
    // is 1920 - 1820 - 30 = 70, for 1890 exactly 0, for 1900 it would be -10 and becomes 0, and a
    // safe area taller than the screen gives 0 as well.
    for (const Case& c : std::vector<Case>{{1920, 0}, {1820, 70}, {1890, 0}, {1900, 0}, {1950, 0}}) {
        Engine::Screen::SetSize(1080, 1920);
        // The 1920 case sets no safe area and so uses the one in force after SetSize. In the
        // others the area starts at the bottom edge, which leaves the whole difference at the top.
        if (c.safeHeight != 1920) Engine::Screen::SetSafeArea({0, 0, 1080, c.safeHeight});
        EXPECT_EQ(UIManager::SafeScreenTopOffset(), c.offset) << c.safeHeight;
    }
}

TEST_F(UIManagerLookupTest, TheModuleAccessorsFindTheModules)
{
    EXPECT_NE(UIManager::EventMgr(), nullptr);
    EXPECT_NE(UIManager::TableConfigMgr(), nullptr);
    EXPECT_NE(UIManager::LanguageMgr(), nullptr);
    EXPECT_NE(UIManager::AudioMgr(), nullptr);
    // Asking twice must give the same module and not a fresh one for each call.
    EXPECT_EQ(UIManager::AudioMgr(), UIManager::AudioMgr());
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
