// The widget base's listeners: click, long-press and drag registrations on named children, and
// app-event handlers, all let go by RemoveAllListener.
#include "ui/widgets/UIBase.h"

#include "kernel/event/IEventManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/support/ThrownMessage.h"
#include "tests/ui/widgets/WidgetFixture.h"
#include "ui/input/DragAcceptor.h"
#include "ui/input/LongPressAcceptor.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Quillborne::Testing::ThrownMessage;

namespace Quillborne::Framework::UI::Testing {
namespace {

// A bare event for the app-event tests. It has no fields, so Clear has nothing to reset before an
// instance is used again from the pool.
class PingEventArgs : public AppEventArgsOf<PingEventArgs> {
public:
    static PingEventArgs* Create() { return AcquireFromPool(); }
    void Clear() override {}
};

// Fixture with one window whose three named children carry a button, a long-press acceptor and a
// drag acceptor. Tests register listeners through the window by child name, then set off the
// component directly, so no pointer input or hold time is involved. Handlers append to one list,
// which shows at once which of them ran, how often and in what order.
class UIBaseListenersTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        window = MakeWidget("ShopWindow", {"Btn_Buy", "Go_Hold", "Go_Drag"});
        window->Init(std::nullopt, 0);
        // The components are in place before a test registers anything, since the listeners attach
        // to them by child name.
        button = window->GetSceneObject("Btn_Buy")->AddComponent<Engine::Button>();
        acceptor = window->GetSceneObject("Go_Hold")->AddComponent<LongPressAcceptor>();
        drag = window->GetSceneObject("Go_Drag")->AddComponent<DragAcceptor>();
    }

    // FireNow runs the handlers within the call, so the list can be checked straight after. Each
    // call takes a new instance from the pool instead of keeping one between events.
    void Ping()
    {
        Event::IEventManager* events = UIBase::EventMgr();
        // In a helper, a failed ASSERT leaves the helper and not the test that called it.
        ASSERT_NE(events, nullptr);
        events->FireNow(std::any(), PingEventArgs::Create());
    }

    UIBase* window = nullptr;
    Engine::Button* button = nullptr;
    LongPressAcceptor* acceptor = nullptr;
    DragAcceptor* drag = nullptr;
    std::vector<std::string> heard;
};

// The event key is the widget's key, the child, the parameter and the kind of event, joined by
// dots. Without a parameter its place stays empty, which gives the two dots in "Btn_Buy..Click".
TEST_F(UIBaseListenersTest, ClickRegistrationsAreKeyedByTheWidgetAndEachRunsOnItsOwn)
{
    // The handle is kept in a variable because removal and lookup have to be given the same one
    // that was registered.
    UIBase::ClickHandle onBuy([this](const InputUIOnClickEvent& e) { heard.push_back("buy " + e.EventKey()); });
    window->AddOnClickListener("Btn_Buy", onBuy);
    window->AddOnClickListener("Btn_Buy", onBuy);
    // The parameter makes this a key of its own, so its handler is reached once per click, apart
    // from the repeated pair.
    window->AddOnClickListener("Btn_Buy", onBuy, "3");

    // Nothing refuses a repeat: the two records each dispatch the click and each put the
    // handler under the key, so each of the two events reaches it twice.
    const std::string plain = "buy ShopWindow@0.Btn_Buy..Click";
    button->onClick().Invoke();
    EXPECT_THAT(heard, ElementsAre(plain, plain, plain, plain, "buy ShopWindow@0.Btn_Buy.3.Click"));
    EXPECT_EQ(window->GetClickRegisterInfo("Btn_Buy", onBuy, "3")->eventKey, "ShopWindow@0.Btn_Buy.3.Click");

    heard.clear();
    // Name, handle and parameter together pick the record, so the two registrations without a
    // parameter stay and still give their four calls.
    window->RemoveOnClickListener("Btn_Buy", onBuy, "3");
    button->onClick().Invoke();
    EXPECT_THAT(heard, ElementsAre(plain, plain, plain, plain));
    // Looking up a removed registration throws, so callers cannot use the lookup as a quiet test
    // for presence.
    EXPECT_EQ(ThrownMessage([&] { (void)window->GetClickRegisterInfo("Btn_Buy", onBuy, "3"); }),
              "GetClickRegisterInfo Exception not find RegisterInfo by Btn_Buy parm 3");

    heard.clear();
    // One call clears the repeated registrations as well, with no need to remove each by its
    // handle.
    window->RemoveAllListener();
    button->onClick().Invoke();
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(UIBaseListenersTest, ALongPressRegistrationIsRemovedOnlyWithItsOwnCallback)
{
    UIBase::LongPressHandle onHold([this](const InputUILongPressEvent&) { heard.push_back("hold"); });
    UIBase::LongPressHandle another([this](const InputUILongPressEvent&) { heard.push_back("another"); });
    window->AddLongPressListener("Go_Hold", onHold, "7");

    // Child and parameter match but the callback does not. The removal throws and the registration
    // stays, as the press below shows.
    EXPECT_EQ(ThrownMessage([&] { window->RemoveLongPressListener("Go_Hold", another, "7"); }),
              "GetLongPressRegisterInfo Exception not find RegisterInfo by Go_Hold parm 7");
    // Invoking the acceptor's event stands in for a real hold, so no time has to pass.
    acceptor->OnLongPress.Invoke(InputUIEventType::LongPress);
    EXPECT_THAT(heard, ElementsAre("hold"));

    window->RemoveLongPressListener("Go_Hold", onHold, "7");
    acceptor->OnLongPress.Invoke(InputUIEventType::LongPress);
    EXPECT_THAT(heard, ElementsAre("hold"));
}

// Begin and end are separate registrations on one child, each with its own handler type, and the
// parameter may be left out, as for the end of the drag.
TEST_F(UIBaseListenersTest, DragRegistrationsReachTheirHandlersUntilRemoveAllListener)
{
    window->AddBeginDragListener("Go_Drag", UIBase::BeginDragHandle([this](const InputUIOnBeginDragEvent& e) {
                                     heard.push_back("begin " + e.EventKey());
                                 }),
                                 "a");
    window->AddEndDragListener("Go_Drag",
                               UIBase::EndDragHandle([this](const InputUIOnEndDragEvent&) { heard.push_back("end"); }));
    // A default event is enough, since neither handler reads the pointer data.
    Engine::PointerEventData data;
    drag->OnBeginDrag(data);
    drag->OnEndDrag(data);
    EXPECT_THAT(heard, ElementsAre("begin ShopWindow@0.Go_Drag.a.BeginDrag", "end"));

    heard.clear();
    window->RemoveAllListener();
    drag->OnBeginDrag(data);
    drag->OnEndDrag(data);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(UIBaseListenersTest, EveryHandlerOfAnIdRunsUntilRemoveAllListener)
{
    for (const char* name : {"first", "second", "third"})
        window->AddEventListener(PingEventArgs::EventId,
                                 EventHandler<AppEventArgs>([this, name](const std::any&, AppEventArgs&) { heard.push_back(name); }));
    // The first handler of an id is silent; the second and third each log an error but are added
    // all the same, so three handlers give two errors. They then run in the order in which they
    // were added.
    EXPECT_THAT(log.Errors(), ElementsAre("重复的事件handler", "重复的事件handler"));

    Ping();
    EXPECT_THAT(heard, ElementsAre("first", "second", "third"));

    heard.clear();
    window->RemoveAllListener();
    Ping();
    EXPECT_THAT(heard, IsEmpty());
    // The count shows that the handlers have left the event manager itself and are not just kept
    // from running.
    EXPECT_EQ(UIBase::EventMgr()->Count(PingEventArgs::EventId), 0);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
