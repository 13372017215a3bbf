/*
 * Follows an input event from a click, a drag or a direct dispatch to the handlers subscribed for
 * it. Handlers append text to one shared list, so a single vector comparison shows who ran, in
 * what order and under which key. A dispatcher belongs to one event class and comes into being on
 * first use or by an explicit load, so the order of loading, subscribing and removing inside a
 * test matters. Exceptions thrown by handlers end up in the log, while a bad class name or a
 * repeated subscription throws to the caller.
 */
#include "tests/support/ThrownMessage.h"
#include "tests/ui/input/InputFixture.h"
#include "ui/input/IInputOperationEventBase.h"
#include "ui/input/InputManager.h"
#include "ui/input/InputUIEventProxy.h"
#include "ui/input/InputUIOnClickEvent.h"
#include "ui/input/InputUIOnDragEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Quillborne::Framework;
using namespace Quillborne::Framework::UI;
using Quillborne::Testing::ThrownMessage;

namespace {

// The recording handlers capture the fixture itself, so they must not be called after the test
// object is gone.
class InputDispatch : public Quillborne::Testing::InputTest {
protected:
    using Click = InputUIOnClickEvent;
    // The label is taken by value and copied into the closure, so the handler needs nothing from
    // its caller. Each call makes a new handle; a test that wants to remove the handler later has
    // to keep the one it got, as "later" is kept below.
    InputEventHandle<Click> Record(std::string label)
    {
        return InputEventHandle<Click>([this, label](const Click& e) { calls.push_back(label + " " + e.EventKey()); });
    }
    void Click_(std::string_view widget, std::string_view child, InputUIEventProxy::Parm parm = std::nullopt)
    {
        InputUIEventProxy::DispatchOnClickEvent(widget, child, parm);
    }
    std::vector<std::string> calls;
};

// Has no key of its own, so it is delivered under its class name. It must stay unregistered until
// a test registers it, because the name test expects a refusal for it.
class ScoreEvent : public IInputOperationEventBase {
public:
    int points = 0;
};

}  // namespace

// The parameter is part of the key, so the click with "3" reaches "param" but neither "first" nor
// "second". The class-wide handler and the all-events callback run for both clicks, after the
// chain of the key.
TEST_F(InputDispatch, DeliversToTheKeysChainThenTheClassWideChainThenTheAllEventsCallbackInOrder)
{
    InputManager::AddListener<Click>("W@1.Btn..Click", Record("first"));
    InputManager::AddListener<Click>("W@1.Btn..Click", Record("second"));
    InputManager::AddListener<Click>("W@1.Btn.3.Click", Record("param"));
    InputManager::AddAllEventListener<Click>(Record("class"));
    // This callback receives the base type, so it has to cast to read a field of the click.
    InputManager::AddAllEventListener("InputUIOnClickEvent", InputEventCallBack([&](const std::string& key, const IInputEventBase& e) {
                                          calls.push_back("all " + key + " " + std::string(dynamic_cast<const Click&>(e).m_compName));
                                      }));
    Click_("W@1", "Btn");
    Click_("W@1", "Btn", "3");
    EXPECT_EQ(calls, (std::vector<std::string>{"first W@1.Btn..Click", "second W@1.Btn..Click", "class W@1.Btn..Click", "all W@1.Btn..Click Btn",
                                               "param W@1.Btn.3.Click", "class W@1.Btn.3.Click", "all W@1.Btn.3.Click Btn"}));
}

// The first throw ends the key's chain, so "after the failure" is never recorded. The class-wide
// chain still starts and throws, then the all-events callback does, which gives three log entries
// in that order.
TEST_F(InputDispatch, AFailingHandlerIsLoggedEndsItsOwnChainAndTheOtherStepsStillRun)
{
    InputManager::AddListener<Click>("W@1.Btn..Click", InputEventHandle<Click>([](const Click&) { throw std::runtime_error("boom"); }));
    InputManager::AddListener<Click>("W@1.Btn..Click", Record("after the failure"));
    InputManager::AddAllEventListener<Click>(InputEventHandle<Click>([](const Click&) { throw std::runtime_error("class boom"); }));
    InputManager::AddAllEventListener("InputUIOnClickEvent", InputEventCallBack([&](const std::string& key, const IInputEventBase&) {
                                          // Recorded before the throw, so the entry proves that
                                          // the callback was reached despite two earlier failures.
                                          calls.push_back("all " + key);
                                          throw std::runtime_error("all boom");
                                      }));
    Click_("W@1", "Btn");
    EXPECT_EQ(calls, (std::vector<std::string>{"all W@1.Btn..Click"}));
    // The texts are compared exactly. The all-events message has its own form: the key appears as
    // both name and key, and no space follows "Exception:".
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "DispatchSingleEvent Name: InputUIOnClickEvent key: W@1.Btn..Click Exception: boom",
                                "DispatchSingleEvent Name: InputUIOnClickEvent key: W@1.Btn..Click Exception: class boom",
                                "AllEventDispatch name: W@1.Btn..Click key: W@1.Btn..Click Exception:all boom",
                            }));
}

TEST_F(InputDispatch, AHandlerThatDispatchesAgainOrChangesTheChainsLeavesTheDeliveryInProgressAlone)
{
    // The outer click's handler clicks another child, removes itself and a later handler, and
    // adds one: the outer delivery runs its chain as it was and tells the all-events callback
    // its own key.
    InputEventHandle<Click> later = Record("later");
    // Declared before it is assigned because the handler captures it by reference and needs its
    // own handle to remove itself.
    InputEventHandle<Click> outer;
    outer = InputEventHandle<Click>([&](const Click& e) {
        calls.push_back("outer " + e.EventKey());
        // These three changes count from the next click on. In the current delivery "later" still
        // runs although it has been removed, and "added" does not run yet.
        InputManager::RemoveListener<Click>("W@1.Btn..Click", outer);
        InputManager::RemoveListener<Click>("W@1.Btn..Click", later);
        InputManager::AddListener<Click>("W@1.Btn..Click", Record("added"));
        // The nested click is delivered completely before the outer one goes on, so both of its
        // entries stand between "outer" and "later".
        Click_("W@1", "Inner");
    });
    InputManager::AddListener<Click>("W@1.Btn..Click", outer);
    InputManager::AddListener<Click>("W@1.Btn..Click", later);
    InputManager::AddListener<Click>("W@1.Inner..Click", Record("inner"));
    InputManager::AddAllEventListener("InputUIOnClickEvent",
                                      InputEventCallBack([&](const std::string& key, const IInputEventBase&) { calls.push_back("all " + key); }));
    Click_("W@1", "Btn");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer W@1.Btn..Click", "inner W@1.Inner..Click", "all W@1.Inner..Click", "later W@1.Btn..Click",
                                               "all W@1.Btn..Click"}));
    // The second click shows the changed chain: only "added" is left, and with "outer" gone
    // nothing clicks the inner child.
    calls.clear();
    Click_("W@1", "Btn");
    EXPECT_EQ(calls, (std::vector<std::string>{"added W@1.Btn..Click", "all W@1.Btn..Click"}));
}

// The chain being delivered has to outlive the removal of its dispatcher, or the second handler
// would be lost halfway. The second click adds no entry, since both subscriptions went with the
// old dispatcher.
TEST_F(InputDispatch, AHandlerMayRemoveTheDispatcherThatIsDeliveringToIt)
{
    InputManager::AddListener<Click>("W@1.Btn..Click", InputEventHandle<Click>([&](const Click&) {
                                         InputManager::RemoveDispatcher("InputUIOnClickEvent");
                                         calls.push_back("removed");
                                     }));
    InputManager::AddListener<Click>("W@1.Btn..Click", Record("still delivered"));
    Click_("W@1", "Btn");
    Click_("W@1", "Btn");
    EXPECT_EQ(calls, (std::vector<std::string>{"removed", "still delivered W@1.Btn..Click"})) << "the second click finds a new, empty dispatcher";
}

TEST_F(InputDispatch, ABaseTypedHandlerIsWrappedOncePerKey)
{
    // The same handle serves for adding and removing, because the wrapper made for it is looked up
    // by handle and key together.
    const InputEventHandle<IInputEventBase> handler([&](const IInputEventBase& e) { calls.push_back("base " + e.EventKey()); });
    InputManager::AddListener("InputUIOnClickEvent", "W@1.A..Click", handler);
    InputManager::AddListener("InputUIOnClickEvent", "W@1.B..Click", handler);  // another key of the same class: fine
    // Adding the handle again under a key it already has is an error. Only the exception type is
    // fixed here, not its text.
    EXPECT_NE(ThrownMessage<std::invalid_argument>([&] { InputManager::AddListener("InputUIOnClickEvent", "W@1.A..Click", handler); }),
              "(nothing thrown)");
    Click_("W@1", "A");
    Click_("W@1", "B");
    EXPECT_EQ(calls, (std::vector<std::string>{"base W@1.A..Click", "base W@1.B..Click"}));

    InputManager::RemoveListener("InputUIOnClickEvent", "W@1.A..Click", handler);
    calls.clear();
    Click_("W@1", "A");
    Click_("W@1", "B");
    EXPECT_EQ(calls, (std::vector<std::string>{"base W@1.B..Click"})) << "removing it once removes it under that key only";
    // A second removal throws because nothing is recorded for this handle under the key any more,
    // unlike the typed removal below, which passes silently.
    EXPECT_EQ(ThrownMessage([&] { InputManager::RemoveListener("InputUIOnClickEvent", "W@1.A..Click", handler); }),
              "RemoveListener Exception: dont find Listener Hash ! eventKey: ->W@1.A..Click<-");
    // A typed handler under a key without a chain: nothing happens.
    InputManager::RemoveListener<Click>("W@1.None..Click", Record("never added"));
}

TEST_F(InputDispatch, DispatchersAreMadeFromRegisteredEventClassNamesOnly)
{
    // Creates the click dispatcher, without which the first case would load it successfully
    // instead of being told that it exists.
    Click_("W@1", "Btn");
    struct Case {
        std::string name;
        std::string thrown;
    };
    // Names must match exactly: a trailing space or a namespace in front is refused. The two
    // dispatcher names get a different message from the unknown ones.
    const Case cases[] = {
        {"InputUIOnClickEvent", "InputUIOnClickEvent Dispatcher has exist!"},
        {"NoSuchEvent", "NoSuchEvent is not dont have class!"},
        {"InputUIOnClickEvent ", "InputUIOnClickEvent  is not dont have class!"},
        {"Quillborne.Framework.UI.InputUIOnClickEvent", "Quillborne.Framework.UI.InputUIOnClickEvent is not dont have class!"},
        {"ScoreEvent", "ScoreEvent is not dont have class!"},  // a game class not registered (yet)
        {"IInputEventBase", "IInputEventBase is not dont have class!"},
        {"InputDispatcher", "InputDispatcher is not IInputDispatcher subclass!"},
        {"IInputDispatcher", "IInputDispatcher is not IInputDispatcher subclass!"},
    };
    for (const Case& c : cases) EXPECT_EQ(ThrownMessage([&] { (void)InputManager::LoadDispatcher(c.name); }), c.thrown) << c.name;
    EXPECT_EQ(ThrownMessage([] { (void)InputManager::GetDispatcher("NoSuchEvent"); }), "NoSuchEvent is not dont have class!");

    for (const char* name : {"InputUIEventBase", "InputUILongPressEvent", "InputUIOnMouseEvent", "InputUIOnScrollEvent", "InputUIOnBeginDragEvent",
                             "InputUIOnDragEvent", "InputUIOnEndDragEvent"})
        EXPECT_EQ(InputManager::LoadDispatcher(name).EventName(), name);
    // Addresses are compared, so looking up by name and by type must give the same object, not two
    // equal ones.
    EXPECT_EQ(&InputManager::GetDispatcher("InputUIOnDragEvent"), &InputManager::GetDispatcher<InputUIOnDragEvent>());

    // The key of a UI event class by its name, as code that holds only the name builds it.
    const InputEventClasses::Entry* longPress = InputEventClasses::Find("InputUILongPressEvent");
    // The key builder is checked along with the entry, since calling an empty one would fail
    // before the comparison.
    ASSERT_TRUE(longPress && longPress->eventKey);
    EXPECT_EQ(longPress->eventKey("Bag@1", "Btn_Hold", std::nullopt), "Bag@1.Btn_Hold..LongPress");
    EXPECT_EQ(InputEventClasses::Find("InputUIOnClickEvent")->eventKey("Bag@1", "Btn", "3"), "Bag@1.Btn.3.Click");
}

// The first dispatch adds 7 through the typed listener. Removing the dispatcher drops that
// listener, and the one on the reloaded dispatcher adds 10 * 7, so the sum is 77. It would be 84
// if the old listener had survived.
TEST_F(InputDispatch, GameEventClassesAreRegisteredByTypeAndThenFoundByName)
{
    extraDispatchers = {"ScoreEvent"};
    InputManager::RegisterEventClass<ScoreEvent>();
    InputManager::RegisterEventClass<ScoreEvent>();  // again: nothing changes
    int points = 0;
    InputManager::AddListener<ScoreEvent>(InputEventHandle<ScoreEvent>([&](const ScoreEvent& e) { points += e.points; }));
    ScoreEvent scored;
    scored.points = 7;
    InputManager::Dispatch("ScoreEvent", scored);
    InputManager::RemoveDispatcher<ScoreEvent>();
    InputManager::LoadDispatcher("ScoreEvent");  // by name, from the registration
    // The key equals the class name because this event does not define another.
    InputManager::AddListener("ScoreEvent", "ScoreEvent", InputEventHandle<IInputEventBase>([&](const IInputEventBase& e) {
                                  points += 10 * dynamic_cast<const ScoreEvent&>(e).points;
                              }));
    InputManager::Dispatch<ScoreEvent>(scored);
    EXPECT_EQ(points, 77);

    // An event of another class handed to a dispatcher by name is refused, not reinterpreted.
    EXPECT_NE(ThrownMessage<std::invalid_argument>([&] { InputManager::Dispatch("ScoreEvent", InputUIOnClickEvent("W@1", "Btn", std::nullopt)); }),
              "(nothing thrown)");
}

TEST_F(InputDispatch, TheEveryEventCallbackReachesOnlyDispatchersMadeAfterItIsSet)
{
    // Loaded before the callback is set, so the drag below stays unrecorded. The click dispatcher
    // is made only by the click itself, after the callback, and therefore reports to it.
    InputManager::LoadDispatcher<InputUIOnDragEvent>();
    InputManager::OnEveryEventDispatch(InputEventCallBack([&](const std::string& key, const IInputEventBase&) { calls.push_back("every " + key); }));
    Click_("W@1", "Btn");
    InputUIEventProxy::DispatchDragEvent("W@1", "Pad", std::nullopt, Engine::PointerEventData{});
    EXPECT_EQ(calls, (std::vector<std::string>{"every W@1.Btn..Click"}));
}
