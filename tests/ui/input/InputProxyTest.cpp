/*
 * Calls the acceptors and the static dispatch functions directly, with no raycast in between, and
 * checks what reaches the handlers. A maker given an acceptor only binds a record; AddListener
 * then hooks it to the acceptor and registers it with the dispatcher, while the makers without an
 * acceptor register at once. An acceptor callback or a static dispatch then finds the handler by a
 * key built from window, child, parameter and kind. Records come from pools, and dropping a handle
 * unregisters its record, so a test has to hold its handles for as long as it expects events.
 */
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "tests/ui/input/InputFixture.h"
#include "ui/input/DragAcceptor.h"
#include "ui/input/InputUIEventProxy.h"
#include "ui/input/LongPressAcceptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillborne::Framework;
using namespace Quillborne::Framework::UI;

namespace {

class InputProxy : public Quillborne::Testing::InputTest {
protected:
    // The handler notes the kind and the key in calls, so one comparison covers delivery, order
    // and key. It captures the fixture and must not outlive it.
    template <typename T>
    InputEventHandle<T> Record()
    {
        return InputEventHandle<T>([this](const T& e) { calls.push_back(std::string(ToString(e.m_type)) + " " + e.EventKey()); });
    }
    std::vector<std::string> calls;
    // Shared by the direct acceptor calls. It keeps its default values except in the test that
    // checks position and delta.
    Engine::PointerEventData pointer;
};

}  // namespace

TEST_F(InputProxy, ALongPressChildReportsDownLongPressOnceUpAndClickInOrderOnGameTime)
{
    auto* acceptor = world().CreateObject("Btn_Hold")->AddComponent<LongPressAcceptor>();
    auto record = InputUIEventProxy::GetLongPressListener(acceptor, "W@1", "Btn_Hold", std::nullopt, Record<InputUILongPressEvent>());
    EXPECT_FALSE(record->registered()) << "the maker only binds";
    record->AddListener();
    Step();

    // Held for 1.5 s in frames of 0.125 s: 1 s is not past the long-press time, 1.125 s is.
    acceptor->OnPointerDown(pointer);
    StepFrames(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"PressDown W@1.Btn_Hold..LongPress"}));
    // 0.125 is exact in binary, so eight frames add up to exactly 1 and plain equality is enough.
    // No LongPress yet shows that the time must be exceeded, not just reached.
    EXPECT_EQ(acceptor->Timer(), 1.0f);
    // The ninth frame reaches 1.125 s and reports the long press; the three frames after it must
    // not report it again.
    StepFrames(4);
    acceptor->OnPointerUp(pointer);
    acceptor->OnPointerClick(pointer);
    EXPECT_EQ(calls, (std::vector<std::string>{"PressDown W@1.Btn_Hold..LongPress", "LongPress W@1.Btn_Hold..LongPress",
                                               "PressUp W@1.Btn_Hold..LongPress", "Click W@1.Btn_Hold..LongPress"}));

    // A short tap. Game time counts: frames of real time that are paused in game time add nothing.
    calls.clear();
    acceptor->OnPointerDown(pointer);
    // Twenty frames are 2.5 s of real time, well past the long-press time, but the game time
    // passed in is zero.
    for (int frame = 0; frame < 20; ++frame) world().Step(0.0f, 0.125f);
    acceptor->OnPointerUp(pointer);
    acceptor->OnPointerClick(pointer);
    EXPECT_EQ(calls, (std::vector<std::string>{"PressDown W@1.Btn_Hold..LongPress", "PressUp W@1.Btn_Hold..LongPress",
                                               "Click W@1.Btn_Hold..LongPress"}));
    EXPECT_FALSE(acceptor->isPress());
    // The first press ran the timer to at least 1 s, so zero here means that it was cleared since
    // then, not merely left still by the paused frames.
    EXPECT_EQ(acceptor->Timer(), 0.0f);
}

TEST_F(InputProxy, ALongPressChildSwitchedOffMidPressStartsAfreshWhenOnAgain)
{
    auto* acceptor = world().CreateObject("Btn_Hold")->AddComponent<LongPressAcceptor>();
    acceptor->LongPressTime = 0.25f;
    std::vector<InputUIEventType> seen;
    // Subscribes to the acceptor itself, without a record or dispatcher, so that only the
    // component's own state is under test.
    acceptor->OnLongPress += [&](InputUIEventType type) { seen.push_back(type); };
    Step();
    acceptor->OnPointerDown(pointer);
    // One frame of 0.125 s is half of the 0.25 s needed, so the press is still pending when the
    // component is switched off.
    Step();
    acceptor->SetEnabled(false);
    acceptor->SetEnabled(true);
    EXPECT_FALSE(acceptor->isPress());
    // Four frames are 0.5 s, twice the time needed, so a press that had survived the switch would
    // have reported by now. The list also shows that switching off sends no PressUp.
    StepFrames(4);
    EXPECT_EQ(seen, (std::vector<InputUIEventType>{InputUIEventType::PressDown})) << "no long press for a press the component lost";
}

TEST_F(InputProxy, DragRegistrationsCarryTheirParameterInKeyAndDispatchAndThePointerData)
{
    auto* acceptor = world().CreateObject("Pad")->AddComponent<DragAcceptor>();
    std::vector<std::string> seen;
    // This one needs its own handler because Record does not note the position and delta.
    auto begin = InputUIEventProxy::GetOnBeginDragListener(acceptor, "W@1", "Pad", "left",
                                                           InputEventHandle<InputUIOnBeginDragEvent>([&](const InputUIOnBeginDragEvent& e) {
                                                               seen.push_back(e.EventKey() + " " + std::to_string(e.m_dragPosition.x) + " " +
                                                                              std::to_string(e.m_delta.y));
                                                           }));
    auto drag = InputUIEventProxy::GetOnDragListener(acceptor, "W@1", "Pad", std::nullopt, Record<InputUIOnDragEvent>());
    auto end = InputUIEventProxy::GetOnEndDragListener(acceptor, "W@1", "Pad", std::nullopt, Record<InputUIOnEndDragEvent>());
    EXPECT_EQ(begin->eventKey, "W@1.Pad.left.BeginDrag");
    begin->AddListener();
    drag->AddListener();
    end->AddListener();

    // All the values are exact in binary, and std::to_string prints six decimals, which gives
    // 12.500000 and -0.500000 below.
    pointer.position = {12.5f, 3};
    pointer.delta = {0, -0.5f};
    acceptor->OnBeginDrag(pointer);
    acceptor->OnDrag(pointer);
    acceptor->OnEndDrag(pointer);
    // One entry only: the three registrations share an acceptor, but each hooks just its own phase
    // of the drag.
    EXPECT_EQ(seen, (std::vector<std::string>{"W@1.Pad.left.BeginDrag 12.500000 -0.500000"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"Drag W@1.Pad..Drag", "EndDrag W@1.Pad..EndDrag"}));

    // Unregistered, the acceptor is unhooked and the dispatcher has nothing under the key.
    drag->RemoveListener();
    acceptor->OnDrag(pointer);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(InputManager::GetDispatcher<InputUIOnDragEvent>().ListenerCount("W@1.Pad..Drag"), 0u);
    EXPECT_FALSE(acceptor->m_OnDrag.HasSubscribers());
}

TEST_F(InputProxy, WhileInactiveNoProxyDispatchesAndRegistrationsStayInPlace)
{
    auto* acceptor = world().CreateObject("Pad")->AddComponent<DragAcceptor>();
    auto drag = InputUIEventProxy::GetOnDragListener(acceptor, "W@1", "Pad", std::nullopt, Record<InputUIOnDragEvent>());
    drag->AddListener();
    // The flag chooses the kind: true listens for PressDown, false for PressUp. The first argument
    // does not show up in the key, which is Cube.Cube..PressDown.
    auto mouse = InputUIEventProxy::GetOnMouseListener("unused", "Cube", "Cube", true, Record<InputUIOnMouseEvent>());

    IInputProxyBase::IsActive(false);
    acceptor->OnDrag(pointer);
    InputUIEventProxy::DispatchMouseEvent("Cube", "Cube", true, std::nullopt);
    InputUIEventProxy::DispatchOnClickEvent("W@1", "Btn", std::nullopt);
    EXPECT_TRUE(calls.empty());

    // Nothing is registered again after this, so the calls below can only come from the
    // registrations made before the switch. The events sent while inactive are lost, not queued.
    IInputProxyBase::IsActive(true);
    acceptor->OnDrag(pointer);
    InputUIEventProxy::DispatchMouseEvent("Cube", "Cube", true, std::nullopt);
    // A release goes out under PressUp, where nobody listens, so it adds nothing to calls.
    InputUIEventProxy::DispatchMouseEvent("Cube", "Cube", false, std::nullopt);
    EXPECT_EQ(calls, (std::vector<std::string>{"Drag W@1.Pad..Drag", "PressDown Cube.Cube..PressDown"}));
}

TEST_F(InputProxy, DirectRegistrationsRegisterAtOnceUnderTheKeyWithAnEmptyParameter)
{
    auto begin = InputUIEventProxy::GetOnBeginDragListener("ignored", "Win", "Win", Record<InputUIOnBeginDragEvent>());
    auto drag = InputUIEventProxy::GetOnDragListener("ignored", "Win", "Win", Record<InputUIOnDragEvent>());
    auto end = InputUIEventProxy::GetOnEndDragListener("ignored", "Win", "Win", Record<InputUIOnEndDragEvent>());
    auto up = InputUIEventProxy::GetOnMouseListener("ignored", "Win", "Win", false, Record<InputUIOnMouseEvent>());
    auto scroll = InputUIEventProxy::GetOnScrollListener("Win", "List", Record<InputUIOnScrollEvent>());
    // The records have different types, so they are viewed through their common base for one loop.
    // These are borrowed pointers; the handles above still own the records.
    for (const InputEventRegisterInfo* record : {static_cast<InputEventRegisterInfo*>(begin.get()), static_cast<InputEventRegisterInfo*>(drag.get()),
                                                 static_cast<InputEventRegisterInfo*>(end.get()), static_cast<InputEventRegisterInfo*>(up.get()),
                                                 static_cast<InputEventRegisterInfo*>(scroll.get())})
        EXPECT_TRUE(record->registered()) << record->eventKey;

    // Each dispatch has to rebuild the key its maker used. An absent parameter here matches the
    // empty one that the direct makers put in, as in Win.Win..Drag.
    InputUIEventProxy::DispatchBeginDragEvent("Win", "Win", std::nullopt, pointer);
    InputUIEventProxy::DispatchDragEvent("Win", "Win", std::nullopt, pointer);
    InputUIEventProxy::DispatchEndDragEvent("Win", "Win", std::nullopt, pointer);
    InputUIEventProxy::DispatchMouseEvent("Win", "Win", false, std::nullopt);
    InputUIEventProxy::DispatchScrollEvent("Win", "List", std::nullopt, {4, 5});
    EXPECT_EQ(calls, (std::vector<std::string>{"BeginDrag Win.Win..BeginDrag", "Drag Win.Win..Drag", "EndDrag Win.Win..EndDrag", "PressUp Win.Win..PressUp",
                                               "Scroll Win.List..Scroll"}));
}

TEST_F(InputProxy, ARecordGoesBackToItsPoolOnceHoweverOftenItIsRemovedAndItsHandleDropped)
{
    using Pool = HeapObjectPool<InputDragRegisterInfo>;
    auto* acceptor = world().CreateObject("Pad")->AddComponent<DragAcceptor>();
    // The pool is static and may already hold records from earlier tests, so the later count is
    // judged against this one.
    const int idle = Pool::GetCount();

    auto first = InputUIEventProxy::GetOnDragListener(acceptor, "W@1", "Pad", std::nullopt, Record<InputUIOnDragEvent>());
    first->AddListener();
    first->AddListener();  // a registered record stays registered once
    // After release the handle no longer gives the record back, so the RemoveListener calls below
    // are the only thing that can pool it.
    InputEventRegisterInfo* kept = first.release();  // the way of a holder that keeps plain pointers
    kept->RemoveListener();
    EXPECT_TRUE(kept->pooled());
    kept->RemoveListener();
    // With 3 idle records the maker takes one and removal returns it: 3, 2, 3. With none it
    // creates one, which makes 1 after removal. A second return would show as one more in either
    // case.
    EXPECT_EQ(Pool::GetCount(), std::max(idle, 1)) << "pooled once";
    acceptor->OnDrag(pointer);
    EXPECT_TRUE(calls.empty());

    // A dropped handle unregisters its record and pools it; the next maker reuses it clean.
    {
        auto second = InputUIEventProxy::GetOnDragListener(acceptor, "W@1", "Pad", "p", Record<InputUIOnDragEvent>());
        // The pool hands out the record returned last, so the same address comes back. It must
        // arrive unregistered, with nothing left of its earlier use.
        EXPECT_EQ(second.get(), kept) << "the record just given back";
        EXPECT_FALSE(second->registered());
        second->AddListener();
    }
    // The handle went out of scope while its record was still registered, so the acceptor hook and
    // the dispatcher entry must both be gone without a RemoveListener call.
    acceptor->OnDrag(pointer);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(acceptor->m_OnDrag.HasSubscribers());
    EXPECT_EQ(InputManager::GetDispatcher<InputUIOnDragEvent>().ListenerCount("W@1.Pad.p.Drag"), 0u);

    // A record whose acceptor was destroyed meanwhile still goes cleanly.
    auto third = InputUIEventProxy::GetOnDragListener(acceptor, "W@1", "Pad", std::nullopt, Record<InputUIOnDragEvent>());
    third->AddListener();
    // This leaves the acceptor pointer dangling, so from here on only the dispatcher can be
    // checked.
    world().DestroyImmediate(&acceptor->sceneObject());
    third.reset();
    EXPECT_EQ(InputManager::GetDispatcher<InputUIOnDragEvent>().ListenerCount("W@1.Pad..Drag"), 0u);
}
