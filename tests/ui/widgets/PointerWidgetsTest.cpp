// The pointer-event emitters outside the widget base: MouseDownUp on scene objects and the
// DragUIInput window, from their registrations to their removal.
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/ui/widgets/SmallWidgetFixture.h"
#include "ui/input/Empty4Raycast.h"
#include "ui/input/IInputProxyBase.h"
#include "ui/input/InputUIEventProxy.h"
#include "ui/input/InputManager.h"
#include "ui/widgets/small/DragUIInput.h"
#include "ui/widgets/small/MouseDownUp.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::UI::Testing {
namespace {

using Engine::SceneObject;

// The recording hooks run inside components that the scene creates through AddComponent, so they
// reach the running fixture's list through this global. It points to a list only between SetUp and
// TearDown; Note dereferences it unchecked.
std::vector<std::string>* g_calls = nullptr;

void Note(const std::string& what, const InputUIEventBase& e) { g_calls->push_back(what + " " + e.EventKey()); }

class RecordingMouse : public MouseDownUp {
public:
    void OnMouseDownEvent(const InputUIOnMouseEvent& e) override { Note("down", e); }
    void OnMouseUpEvent(const InputUIOnMouseEvent& e) override { Note("up", e); }
};

class RecordingDrag : public DragUIInput {
public:
    void OnMouseDownEvent(const InputUIOnMouseEvent& e) override { Note("down", e); }
    void OnMouseUpEvent(const InputUIOnMouseEvent& e) override { Note("up", e); }
    void OnBeginDragEvent(const InputUIOnBeginDragEvent& e) override
    {
        Note("begin", e);
        // Extends the entry that Note has just pushed, so Note must run first. The cast to int
        // drops any fraction and keeps the expected strings short.
        g_calls->back() += " at " + std::to_string(static_cast<int>(e.m_dragPosition.x));
    }
    void OnDragEvent(const InputUIOnDragEvent& e) override
    {
        Note("drag", e);
        g_calls->back() += " by " + std::to_string(static_cast<int>(e.m_delta.x));
    }
    void OnEndDragEvent(const InputUIOnEndDragEvent& e) override { Note("end", e); }
};

class PointerWidgetsTest : public SmallWidgetTest {
protected:
    void SetUp() override
    {
        SmallWidgetTest::SetUp();
        g_calls = &calls;
    }
    void TearDown() override
    {
        // The base teardown runs while g_calls still points to the list, so a hook fired during it
        // would not write through null.
        SmallWidgetTest::TearDown();
        g_calls = nullptr;
    }

    std::vector<std::string> calls;
};

TEST_F(PointerWidgetsTest, APressOnTheObjectReachesItsHooksUnderItsNameUntilDisposed)
{
    auto* mouse = world().CreateObject("Chest")->AddComponent<RecordingMouse>();
    mouse->InitEvent("Main@0");
    EXPECT_EQ(mouse->m_UIEventKey, "Main@0");
    ASSERT_TRUE(mouse->inputUIOnMouseEventDown);
    // The event key is built from the object's name, given twice, and the kind of event. The
    // "Main@0" passed to InitEvent is stored in m_UIEventKey but takes no part in it.
    EXPECT_EQ(mouse->inputUIOnMouseEventDown->eventKey, "Chest.Chest..PressDown");
    EXPECT_EQ(mouse->inputUIOnMouseEventUp->eventKey, "Chest.Chest..PressUp");

    mouse->OnMouseDown();
    mouse->OnMouseUp();
    EXPECT_THAT(calls, ElementsAre("down Chest.Chest..PressDown", "up Chest.Chest..PressUp"));

    mouse->DisposeEvent();
    EXPECT_FALSE(mouse->inputUIOnMouseEventDown);
    EXPECT_FALSE(mouse->inputUIOnMouseEventUp);
    mouse->OnMouseDown();
    // Still the two entries from before: a press after DisposeEvent adds none.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PointerWidgetsTest, InitEventTwiceKeepsOneRegistrationOfEach)
{
    auto* mouse = world().CreateObject("Chest")->AddComponent<RecordingMouse>();
    mouse->InitEvent("Main@0");
    // The second call comes with another key and no DisposeEvent between. Had it added a second
    // listener, the single press below would be noted twice.
    mouse->InitEvent("Main@1");
    mouse->OnMouseDown();
    EXPECT_THAT(calls, ElementsAre("down Chest.Chest..PressDown"));
}

TEST_F(PointerWidgetsTest, ADestroyedMouseComponentLeavesNoListenerBehind)
{
    SceneObject* chest = world().CreateObject("Chest");
    chest->AddComponent<RecordingMouse>()->InitEvent("Main@0");
    // DisposeEvent is deliberately not called, so the destruction itself has to take the listeners
    // out.
    world().DestroyImmediate(chest);
    // A press dispatched under the same name finds no handler of the gone component.
    InputUIEventProxy::DispatchMouseEvent("Chest", "Chest", true, std::nullopt);
    EXPECT_THAT(calls, IsEmpty());
}

class DragUIInputTest : public PointerWidgetsTest {
protected:
    void SetUp() override
    {
        PointerWidgetsTest::SetUp();
        SceneObject* canvas = world().CreateObject("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        events = world().CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
        // A 200 x 200 pad in the middle of the screen (540, 960).
        pad = world().CreateObject("DragPad");
        pad->SetParent(canvas);
        // Centred on (540, 960), the pad spans x 440 to 640 and y 860 to 1060, so the pointer
        // positions used below all lie on it.
        pad->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 200});
        // Gives the pad something the raycaster can hit; the pad has no visible graphic.
        pad->AddComponent<Empty4Raycast>();
        window = pad->AddComponent<RecordingDrag>();
    }

    Engine::EventSystem* events = nullptr;
    SceneObject* pad = nullptr;
    RecordingDrag* window = nullptr;
};

TEST_F(DragUIInputTest, PressesAndDragsOnTheWindowReachItsHooksUnderItsName)
{
    window->InitEvent("DragPad@0");
    events->PointerDown({540, 960});
    // This first move yields two entries: the drag begins at 560 and also moves by 560 - 540 = 20.
    // The next one adds 590 - 560 = 30, so each delta is counted from the previous position, not
    // from the press.
    events->PointerMove({560, 960});
    events->PointerMove({590, 960});
    events->PointerUp({590, 960});
    // The order matters as well: on release, the up hook runs before the end of the drag.
    EXPECT_THAT(calls, ElementsAre("down DragPad.DragPad..PressDown", "begin DragPad.DragPad..BeginDrag at 560",
                                   "drag DragPad.DragPad..Drag by 20", "drag DragPad.DragPad..Drag by 30", "up DragPad.DragPad..PressUp",
                                   "end DragPad.DragPad..EndDrag"));
}

TEST_F(DragUIInputTest, DisposingTheWindowRemovesItsFiveListeners)
{
    window->InitEvent("DragPad@0");
    window->Dispose();
    // The five handles are joined with ||, so a single one left set fails the check.
    EXPECT_FALSE(window->m_begionDrag || window->m_onDrag || window->m_endDrag || window->inputUIOnMouseEventDown ||
                 window->inputUIOnMouseEventUp);
    events->PointerDown({540, 960});
    // Without Dispose, this press, move of 60 and release would call the hooks, as in the test
    // above; the window itself is still alive here.
    events->PointerMove({600, 960});
    events->PointerUp({600, 960});
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(DragUIInputTest, AWindowDestroyedWithoutDisposeLeavesNoListenerBehind)
{
    window->InitEvent("DragPad@0");
    // Passes the component rather than its object, and without Dispose, so the listeners must go
    // with the component alone.
    world().DestroyImmediate(window);
    InputUIEventProxy::DispatchMouseEvent("DragPad", "DragPad", true, std::nullopt);
    EXPECT_THAT(calls, IsEmpty());
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
