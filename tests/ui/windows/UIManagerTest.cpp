// The window manager's core: the UI root, the open and hidden lists with their misuse texts,
// instance limits and ids, and the close sequence.
#include "ui/windows/UIManager.h"

#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "tests/support/ThrownMessage.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/windows/UIAnimManager.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIStackManager.h"

#include <gmock/gmock.h>

#include <functional>

using ::testing::ElementsAre;
using Quillborne::Testing::ThrownMessage;

namespace Quillborne::Framework::UI::Testing {
namespace {

// Drives the static UIManager through opening, closing and misuse, and checks the returned
// windows, their ids, which list holds them and the order of the close events. Windows arrive by
// two routes: MakeWindow supplies one that is already hidden and ready to open, while AddTemplate
// registers a template from which OpenUIWindow builds new ones on demand. A window moves from the
// hidden list to the open list on opening and back on closing, so most tests follow the same
// pointer through both lists. The limits in s_uiRestrict are keyed by window name and have to be
// set before the open they are meant to govern.
class UIManagerTest : public WindowsTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. JournalWindow is then registered so that the "type"
        // string in AddTemplate's JSON can be resolved to the class.
        WindowsTest::SetUp();
        (void)Engine::ComponentRegistry::Register<JournalWindow>();
    }

    // A pooled window template of the name on the Normal layer.
    void AddTemplate(const std::string& name)
    {
        // Receives the reason when the JSON cannot be turned into a template, and is printed by
        // the assertion below. That assertion returns from this helper only, so the calling test
        // runs on after a failure.
        std::string error;
        // The name is pasted into the JSON as it is, so it must not contain quotes or backslashes.
        // The same name is the key that OpenUIWindow and s_uiRestrict use later.
        auto made = Engine::SceneObjectTemplate::FromJson(
            name,
            R"({"name": ")" + name +
                R"(", "components": [{"type": "Quillborne.Framework.UI.Testing.JournalWindow", "m_UIType": 2}]})",
            error);
        ASSERT_NE(made, nullptr) << error;
        UIManager::RegisterUITemplate(made);
    }
};

TEST_F(UIManagerTest, InitBuildsTheRootFromTheBuiltInResourcesOnceAndKeepsItAcrossLoads)
{
    // Kept so that the end of the test can compare pointers. A second root would carry the same
    // name, and a comparison of names would not notice it.
    Engine::SceneObject* root = UIManager::UIManagerGo();
    EXPECT_EQ(root->name(), "UIManager");
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_TRUE(root->IsDontDestroyOnLoad());
    EXPECT_EQ(UIManager::UILayerManager(), root->GetComponent<UILayerManager>());
    EXPECT_EQ(UIManager::UIStackManager(), root->GetComponent<UIStackManager>());
    EXPECT_EQ(UIManager::UIAnimManager(), root->GetComponent<UIAnimManager>());
    EXPECT_EQ(UIManager::EventSystem(), root->Find("EventSystem")->GetComponent<Engine::EventSystem>());
    // The manager itself sits on its own holder of the same name.
    Engine::SceneObject& holder = UIManager::Instance()->sceneObject();
    // Two different objects are called "UIManager", the root and the holder of the component, so
    // only the pointer tells them apart.
    EXPECT_NE(&holder, root);
    EXPECT_EQ(holder.name(), "UIManager");
    ASSERT_NE(holder.Parent(), nullptr);
    EXPECT_EQ(holder.Parent()->name(), "[QUILL BORNE]");
    Engine::PoolGroup* group = UIManager::UIPoolGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name(), "UIGroup");
    EXPECT_EQ(group->sceneObject().name(), "UIGroup");
    EXPECT_EQ(group->sceneObject().Parent(), world().Find("PoolRoot"));

    // A repeated Init has to leave the existing root in place, because windows are parented to it.
    UIManager::Init();
    EXPECT_EQ(UIManager::UIManagerGo(), root);
}

TEST_F(UIManagerTest, AUIRootAlreadyInTheSceneIsTakenOnceTheEarlierOneIsGone)
{
    // The old root is destroyed at once, so that only one object named "UIManager" is left when
    // the new one is created.
    world().DestroyImmediate(UIManager::UIManagerGo());
    Engine::SceneObject* own = world().CreateObject("UIManager");
    // This pointer is kept to show below that UIStackManager() returns the component of the new
    // root and not one remembered from the destroyed root.
    auto* stacks = own->AddComponent<UIStackManager>();
    own->AddComponent<UIAnimManager>();
    own->AddComponent<UILayerManager>();

    // The test makes no Init call after the destruction, so asking for the root must be enough to
    // pick up the new object.
    EXPECT_EQ(UIManager::UIManagerGo(), own);
    EXPECT_EQ(UIManager::UIStackManager(), stacks);
}

TEST_F(UIManagerTest, MisusingTheListsThrowsWithTheWindowNamed)
{
    // This window is in the hidden list only. No "Shop" has been opened yet, so there is no open
    // list under that name either, which the third case below depends on.
    JournalWindow* hidden = MakeWindow("Shop", UIType::Normal);
    const std::string shop = "Shop (Quillborne.Framework.UI.Testing.JournalWindow)";
    // Each misuse is stored as a callable so that ThrownMessage can run it later and return the
    // text of what it throws. The label `what` identifies the failing row.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    std::vector<Case> cases = {
        {"open list, null", [] { UIManager::RemoveUI(nullptr); }, "UIManager: RemoveUI error UI is null: !"},
        {"hidden list, null", [] { UIManager::RemoveHideUI(nullptr); }, "UIManager: RemoveUI error l_UI is null: !"},
        {"no open list", [&] { UIManager::RemoveUI(hidden); }, "UIManager: RemoveUI error dont find UI name: ->Shop<-  " + shop},
    };
    for (const Case& c : cases) EXPECT_EQ(ThrownMessage(c.call), c.message) << c.what;

    JournalWindow* other = MakeWindow("Shop", UIType::Normal);
    // This open creates the open list for "Shop" and moves `other` into it, while `hidden` stays
    // where it was. Both facts are needed by the second set of cases.
    UIManager::OpenUIWindow("Shop");  // the last hidden one: `other`
    // The first row repeats a call from the first table but expects another text: the list for the
    // name now exists and merely lacks this window. The second row fails because opening took
    // `other` out of the hidden list.
    cases = {
        {"not in the open list", [&] { UIManager::RemoveUI(hidden); }, "UIManager: RemoveUI error dont find UI: ->Shop<-  " + shop},
        {"not in the hidden list", [&] { UIManager::RemoveHideUI(other); }, "UIManager: RemoveUI error dont find: Shop  " + shop},
        {"closing a window not open", [&] { UIManager::CloseUIWindow(hidden, false); },
         "UIManager: RemoveUI error dont find UI: ->Shop<-  " + shop},
    };
    for (const Case& c : cases) EXPECT_EQ(ThrownMessage(c.call), c.message) << c.what;

    log.Clear();
    // Closing by an unknown name logs an error and does not throw, unlike closing a window pointer
    // that is not open.
    UIManager::CloseUIWindow("Nothing", true);
    EXPECT_THAT(log.Errors(), ElementsAre("CloseUIWindow Error UI ->Nothing<-  not Exist!"));
    // The failed calls must leave both lists as they were: `other` is still open and `hidden` is
    // still hidden.
    EXPECT_TRUE(UIManager::GetIsExits(other));
    EXPECT_TRUE(UIManager::GetIsExitsHide(hidden));
}

TEST_F(UIManagerTest, ALimitOfOneRefusesASecondOpenAndTheNextOpenReusesTheClosedWindow)
{
    AddTemplate("Mail");
    UIManager::s_uiRestrict["Mail"] = 1;
    UIWindowBase* first = UIManager::OpenUIWindow("Mail");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sceneObject().name(), "Mail");
    // The event key is the name, an "@" and the id. With no Mail open the id is 0, which gives
    // "Mail@0".
    EXPECT_EQ(first->UIEventKey(), "Mail@0");
    // One Mail is open and the limit is one, so the open is refused with null and callers have to
    // check the result.
    EXPECT_EQ(UIManager::OpenUIWindow("Mail"), nullptr);

    UIManager::CloseUIWindow(first, false);
    // The close brought the count of open Mail windows down to zero, so the limit permits this
    // open. It takes the hidden window instead of building another, hence the same pointer and
    // again id 0.
    EXPECT_EQ(UIManager::OpenUIWindow("Mail"), first);
    EXPECT_EQ(first->UIID(), 0);
    // The limit also applies to creating a window without opening it: with one Mail open, creation
    // yields null.
    EXPECT_EQ(UIManager::CreateUIWindowFromPool("Mail"), nullptr);

    AddTemplate("Banned");
    // Zero is a real limit that forbids even the first window. It differs from a negative value,
    // which means no limit.
    UIManager::s_uiRestrict["Banned"] = 0;
    EXPECT_EQ(UIManager::OpenUIWindow("Banned"), nullptr);
    EXPECT_FALSE(UIManager::GetIsExits(std::string_view("Banned")));
}

TEST_F(UIManagerTest, IdsCountTheOpenWindowsOfTheNameAndSkipTheOnesTheyHold)
{
    AddTemplate("Card");
    UIManager::s_uiRestrict["Card"] = -5;  // negative: unlimited
    UIWindowBase* a = UIManager::OpenUIWindow("Card");
    UIWindowBase* b = UIManager::OpenUIWindow("Card");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // The id starts from the number of windows of the name already open: none for `a`, giving 0,
    // and one for `b`, giving 1.
    EXPECT_EQ(a->UIID(), 0);
    EXPECT_EQ(b->UIID(), 1);

    // One open window: the id starts at 1, which the open `b` holds. The hidden `a` counts not.
    UIManager::CloseUIWindow(a, false);
    // Asking for an id does not reserve it, so the window created next still receives 2.
    EXPECT_EQ(UIManager::GetUIID("Card"), 2);
    UIWindowBase* c = UIManager::CreateUIWindowFromPool("Card");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->UIID(), 2);
    // A created window goes to the hidden list until it is opened. `a` was hidden earlier, so
    // getting `c` here shows that the latest entry is returned.
    EXPECT_EQ(UIManager::GetHideUI("Card"), c);
    EXPECT_TRUE(UIManager::GetIsExits(std::string_view("Card")));
    UIManager::CloseUIWindow(b, false);
    // The list stays, but the answer is the list as it is: no Card is open.
    EXPECT_FALSE(UIManager::GetIsExits(std::string_view("Card")));
    EXPECT_FALSE(UIManager::GetUiIsOrTryOpen("Card"));
    // An emptied list has to answer null here, the same as a name without a window.
    EXPECT_EQ(UIManager::GetUI("Card"), nullptr);
}

TEST_F(UIManagerTest, CloseAllClosesEveryOpenWindowOfEveryName)
{
    // The typed calls look a window up by its class name, so the template must be called exactly
    // "JournalWindow".
    AddTemplate("JournalWindow");
    AddTemplate("Card");
    UIWindowBase* typed = UIManager::OpenUIWindow<JournalWindow>();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(UIManager::GetUI<JournalWindow>(), typed);
    UIWindowBase* a = UIManager::OpenUIWindow("Card");
    // Two windows of one name are open, so CloseAllUI has to cope with a list that loses entries
    // while it is being worked through.
    UIWindowBase* b = UIManager::OpenUIWindow("Card");

    UIManager::CloseAllUI(false);

    for (UIWindowBase* window : {typed, a, b}) {
        EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Close);
        EXPECT_TRUE(UIManager::GetIsExitsHide(window));
    }
    EXPECT_EQ(UIManager::GetUI("Card"), nullptr);
    EXPECT_EQ(UIManager::GetHideUI<JournalWindow>(), typed);
    // Reopening takes the hidden window, and the typed close then has to empty the open list for
    // the class again.
    UIManager::OpenUIWindow<JournalWindow>();
    UIManager::CloseUIWindow<JournalWindow>(false);
    EXPECT_EQ(UIManager::GetUI<JournalWindow>(), nullptr);
}

TEST_F(UIManagerTest, AnAnimatedCloseRunsTheCallerThenTheCloseCompletionAfterTheExitAnimation)
{
    JournalWindow* window = MakeWindow("Shop", UIType::PopUp);
    UIManager::OpenUIWindow("Shop");
    // Observers are attached after the open and the journal is cleared, so only entries from the
    // close remain to be compared.
    RecordAllEvents();
    journal.clear();

    // The callback checks the status while it runs: the window already counts as closed before
    // OnClose is sent.
    UIManager::CloseUIWindow(window, true, UICallBack([this](UIWindowBase* w, const UIParams& objs) {
                                 journal.push_back("callback " + std::any_cast<std::string>(objs.at(0)));
                                 EXPECT_EQ(w->windowStatus, UIWindowBase::WindowStatus::Close);
                             }),
                             {std::string("bye")});

    // No frame is run between the close and this check, so this window's exit animation ends
    // within the call. Entries starting with "hook" come from the window itself and follow the
    // observers' entry for the same event.
    EXPECT_THAT(journal, ElementsAre("OnStartExitAnim Shop", "OnCompleteExitAnim Shop", "hook OnCompleteExitAnim",
                                     "callback bye", "OnClose Shop", "hook OnClose", "OnClosed Shop"));
    EXPECT_EQ(std::any_cast<std::string>(window->m_CloseUIParams.at(0)), "bye");
    // The closed pop-up must also leave its layer's stack, or it would still be reported as the
    // topmost one.
    EXPECT_EQ(UIManager::UIStackManager()->GetLastUI(UIType::PopUp), nullptr);
    EXPECT_EQ(UIManager::GetHideUI("Shop"), window);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
