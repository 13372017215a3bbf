// The window bases: opening without an animation, view windows that wait for their view,
// refresh subscriptions, and the life-cycle children registered at creation.
#include "ui/windows/UIWindowBase.h"

#include "kernel/event/IEventManager.h"
#include "platform/engine/ui/UIView.h"
#include "ui/widgets/UILifeCycleInterface.h"
#include "ui/windows/UISystemEvent.h"
#include "ui/windows/UIViewWindowBase.h"
#include "tests/ui/windows/WindowsFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace Quillborne::Framework::UI::Testing {
namespace {

// Opens and closes windows of several base classes and checks status, callbacks, event
// subscriptions and the set-up of child components. A plain window finishes within the call, while
// a view window waits in OpenAnim or CloseAnim until its view reports the end, so those tests
// advance frames by hand. MakeViewWindow builds a view window and puts it in the hidden list, from
// which UIManager opens it. The small classes at the top stand in for a refresh event, a child
// that records its set-up, and a view that finishes immediately.
class RefreshEventArgs : public AppEventArgsOf<RefreshEventArgs> {
public:
    static RefreshEventArgs* Create() { return AcquireFromPool(); }
    // The class adds no fields, so there is nothing to reset before an object is reused from the
    // pool.
    void Clear() override {}
};

class LifeChild final : public Engine::Component, public UILifeCycleInterface {
public:
    std::vector<std::string> inits;
    // Each call adds an entry instead of setting a flag, so a child that is initialised twice
    // shows up as a size of two.
    void Init(const std::string& UIEventKey, int id) override { inits.push_back(UIEventKey + " " + std::to_string(id)); }
    void Dispose() override {}
};

// A view window whose view reports its end at once: at the start of an open it is made fully
// shown and says so before the enter routine has begun.
class InstantViewWindow : public UIViewWindowBase {
public:
    void OnOpen() override
    {
        // The base opening runs first, and the view is then forced to its end, so the report comes
        // while the open is still in progress.
        UIViewWindowBase::OnOpen();
        m_View->InstantShow();
        // Full visibility is reported by hand with 1.0, the value that stands for fully shown.
        m_View->onVisibilityChanged().Invoke(1.0f);
    }
};

class UIWindowBaseTest : public WindowsTest {
protected:
    // A window of the type with an object to itself, hidden and ready to open.
    template <class T>
    T* MakeViewWindow(const std::string& name, float viewSeconds)
    {
        Engine::SceneObject* object = world().CreateObject(name);
        auto* view = object->AddComponent<Engine::UIView>();
        view->SetDuration(viewSeconds);
        T* window = object->AddComponent<T>();
        window->m_UIType = UIType::Normal;
        object->SetParent(UIManager::UIManagerGo());
        // The window is initialised with id 0 before it enters the hidden list, because an open
        // may take it from there at any time afterwards.
        window->InitWindow(0);
        UIManager::AddHideUI(window);
        return window;
    }

    UICallBack Done(std::string label)
    {
        return UICallBack([this, label](UIWindowBase*, const UIParams&) { journal.push_back(label); });
    }
};

TEST_F(UIWindowBaseTest, AWindowThatOverridesNothingIsOpenWithItsCallbackRunBeforeTheOpenReturns)
{
    Engine::SceneObject* object = world().CreateObject("Plain");
    auto* window = object->AddComponent<UIWindowBase>();
    window->m_UIType = UIType::Normal;
    window->InitWindow(0);
    UIManager::AddHideUI(window);
    RecordAllEvents();

    // The argument 7 travels in the parameter list and is read back from m_OpenUIParams below. No
    // frame is run, so everything checked here happened inside this call.
    EXPECT_EQ(UIManager::OpenUIWindow("Plain", Done("opened"), {std::any(7)}), window);

    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Open);
    EXPECT_TRUE(object->activeSelf());
    ASSERT_EQ(window->m_OpenUIParams.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(window->m_OpenUIParams[0]), 7);
    // On opening, the callback comes last, after the enter animation events.
    EXPECT_THAT(journal, ElementsAre("OnOpen Plain", "OnOpened Plain", "OnStartEnterAnim Plain",
                                     "OnCompleteEnterAnim Plain", "opened"));

    journal.clear();
    UIManager::CloseUIWindow(window, false, Done("closed"));
    // On closing, the callback comes first, before OnClose. No exit animation events appear
    // because the close was asked for without animation.
    EXPECT_THAT(journal, ElementsAre("closed", "OnClose Plain", "OnClosed Plain"));
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Close);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(UIManager::GetIsExitsHide(window));
}

TEST_F(UIWindowBaseTest, AViewWindowWhoseViewNeverReportsFullyShownStaysOpening)
{
    // At 1000 seconds the view cannot finish within the few frames run below.
    auto* window = MakeViewWindow<UIViewWindowBase>("Slow", 1000);
    ASSERT_TRUE(window->isViewWindow);
    EXPECT_EQ(window->m_View->visibility(), 0);  // hidden at once at creation

    UIManager::OpenUIWindow("Slow", Done("opened"));
    Frames(8);

    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::OpenAnim);
    // Strictly between 0 and 1: the animation has begun to advance but has not ended, so the
    // window may not count as open yet.
    EXPECT_GT(window->m_AnimTime, 0);
    EXPECT_LT(window->m_AnimTime, 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(UIWindowBaseTest, AViewWindowOpensAndClosesAtTheEndOfTheFrameItsViewReachesItsEnd)
{
    auto* window = MakeViewWindow<UIViewWindowBase>("Shop", 0.25f);
    UIManager::OpenUIWindow("Shop", Done("opened"));
    Frame();
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::OpenAnim);
    // The window is still opening after one frame and open after three in total, by which time the
    // quarter of a second has been used up.
    Frames(2);
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Open);
    EXPECT_EQ(window->m_AnimTime, 1);

    UIManager::CloseUIWindow(window, true, Done("closed"));
    // The close does not finish in the call. The window stays in CloseAnim until its view is
    // hidden, and only then does the callback run.
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::CloseAnim);
    Frames(3);
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Close);
    EXPECT_THAT(journal, ElementsAre("opened", "closed"));
    EXPECT_TRUE(UIManager::GetIsExitsHide(window));
}

TEST_F(UIWindowBaseTest, AViewThatIsAtItsEndAtOnceCompletesTheOpenAndTheClose)
{
    // Enter: the report of full visibility comes before the enter routine starts.
    auto* window = MakeViewWindow<InstantViewWindow>("Instant", 0.25f);
    UIManager::OpenUIWindow("Instant", Done("opened"));
    // No frame is run before this check. A report that arrives before the enter routine must be
    // remembered, or the window would wait for a second one that never comes.
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Open);

    // Exit: the view is already hidden when the close starts, so hiding it reports nothing.
    window->m_View->InstantHide();
    UIManager::CloseUIWindow(window, true, Done("closed"));
    // One frame is enough for the exit routine to see that the view is already hidden. Waiting for
    // a report would leave the window closing for good.
    Frame();
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Close);
    EXPECT_THAT(journal, ElementsAre("opened", "closed"));
}

TEST_F(UIWindowBaseTest, ListeningTwiceToAnEventSubscribesOnceAndTheCloseEndsIt)
{
    JournalWindow* window = MakeWindow("Shop", UIType::Normal);
    UIManager::OpenUIWindow("Shop");
    const int id = RefreshEventArgs::EventId;
    window->AddEventListener(id);
    // The repeated call must not add a second subscription, or a single event would refresh the
    // window twice.
    window->AddEventListener(id);
    EXPECT_EQ(UIManager::EventMgr()->Count(id), 1);
    RecordAllEvents();
    journal.clear();

    // FireNow delivers within the call, so the journal can be checked straight away. The
    // observers' entry comes before the window's own.
    UIManager::EventMgr()->FireNow(std::any(), RefreshEventArgs::Create());
    EXPECT_THAT(journal, ElementsAre("OnRefresh Shop", "hook OnRefresh"));

    UIManager::CloseUIWindow(window, false);
    // Closing drops the subscription, so a hidden window no longer reacts to the event fired
    // below.
    EXPECT_EQ(UIManager::EventMgr()->Count(id), 0);
    journal.clear();
    UIManager::EventMgr()->FireNow(std::any(), RefreshEventArgs::Create());
    EXPECT_TRUE(journal.empty());
}

TEST_F(UIWindowBaseTest, ALifeCycleChildListedTwiceIsRegisteredOnceAndLoggedOnce)
{
    Engine::SceneObject* object = world().CreateObject("Shop");
    auto* window = object->AddComponent<JournalWindow>();
    auto child = [&](Engine::SceneObject* parent, const char* name) {
        Engine::SceneObject* made = world().CreateObject(name);
        made->SetParent(parent);
        return made;
    };
    Engine::SceneObject* timer = child(object, "Go_Timer");
    auto* timerLife = timer->AddComponent<LifeChild>();
    Engine::SceneObject* panel = child(object, "Panel");
    auto* panelLife = panel->AddComponent<LifeChild>();
    auto* panelWidget = panel->AddComponent<UIBase>();
    Engine::SceneObject* badge = child(panel, "Go_Badge");
    auto* badgeLife = badge->AddComponent<LifeChild>();
    Engine::SceneObject* plain = child(object, "Txt_Title");
    // The list holds a null, which has to be skipped, an object without a life-cycle component,
    // and the timer twice.
    window->SetObjectList({timer, nullptr, panel, plain, timer});
    // The panel lists the timer as well, so it is reachable three times in all but may be
    // initialised only once.
    panelWidget->SetObjectList({badge, timer});
    log.Clear();

    // The walk goes timer, panel, then the panel's own list with badge and timer, then title and
    // timer again. The second and third meetings with the timer are each logged, under the key of
    // the widget whose list held it.
    window->InitWindow(3);

    EXPECT_EQ(window->UIEventKey(), "Shop@3");
    EXPECT_EQ(timerLife->inits.size(), 1u);
    EXPECT_EQ(panelLife->inits.size(), 1u);
    EXPECT_EQ(badgeLife->inits.size(), 1u);
    // The panel's list is walked when the walk reaches the panel, before the window's second entry.
    EXPECT_THAT(log.Errors(), ElementsAre("CreateObjectTable ContainsKey ->Go_Timer<-",
                                          "InitWindow 重复的引用 " + panelWidget->UIEventKey() + " Go_Timer",
                                          "InitWindow 重复的引用 Shop@3 Go_Timer"));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
