// Input reaching listeners from real pointer events: the event system raycasts a canvas,
// delivers to buttons and acceptors, and the registrations dispatch under their keys.
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/ui/input/InputFixture.h"
#include "ui/input/DragAcceptor.h"
#include "ui/input/Empty4Raycast.h"
#include "ui/input/InputUIEventProxy.h"
#include "ui/input/LongPressAcceptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillborne::Framework;
using namespace Quillborne::Framework::UI;
using Engine::SceneObject;
using Engine::Vector2;

namespace {

// Sets up a canvas with a raycaster and an event system, so that a test only gives screen
// positions and then reads from calls which handlers ran and in what order.
class InputPointer : public Quillborne::Testing::InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        m_canvas = world().CreateObject("Canvas");
        m_canvas->AddComponent<Engine::RectTransform>();
        m_canvas->AddComponent<Engine::Canvas>();
        m_canvas->AddComponent<Engine::GraphicRaycaster>();
        m_events = world().CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
    }

    // A 100 x 100 child in the middle of the screen (540, 960) that takes raycasts but draws nothing.
    SceneObject* MakeArea(const std::string& name)
    {
        SceneObject* object = world().CreateObject(name);
        object->SetParent(m_canvas);
        object->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
        object->AddComponent<Empty4Raycast>();
        return object;
    }

    // Works for event types that have m_type and EventKey. The handler captures this and writes to
    // calls, so its record must not dispatch once the fixture is gone.
    template <typename T>
    InputEventHandle<T> Record(std::string label)
    {
        return InputEventHandle<T>(
            [this, label](const T& e) { calls.push_back(label + " " + std::string(ToString(e.m_type)) + " " + e.EventKey()); });
    }

    static constexpr Vector2 Middle{540, 960};
    Engine::EventSystem& Events() { return *m_events; }
    std::vector<std::string> calls;

private:
    SceneObject* m_canvas = nullptr;
    Engine::EventSystem* m_events = nullptr;
};

}  // namespace

TEST_F(InputPointer, TheInputComponentsAreRegisteredUnderTheirFullNames)
{
    RegisterInputComponents();  // a second time changes nothing
    for (const char* name : {"Quillborne.Framework.UI.LongPressAcceptor", "Quillborne.Framework.UI.DragAcceptor",
                             "Quillborne.Framework.UI.Empty4Raycast"})
        EXPECT_NE(Engine::ComponentRegistry::Find(name), nullptr) << name;
}

TEST_F(InputPointer, OneClickOnAButtonDeliversOneEventUnderEachOfItsKeysToItsOwnHandler)
{
    SceneObject* item = MakeArea("Btn_Item");
    auto* button = item->AddComponent<Engine::Button>();
    auto withParm = InputUIEventProxy::GetOnClickListener(button, "Shop@2", "Btn_Item", "3", Record<InputUIOnClickEvent>("third"));
    auto without = InputUIEventProxy::GetOnClickListener(button, "Shop@2", "Btn_Item", std::nullopt, Record<InputUIOnClickEvent>("plain"));
    EXPECT_EQ(withParm->eventKey, "Shop@2.Btn_Item.3.Click");
    EXPECT_EQ(without->eventKey, "Shop@2.Btn_Item..Click");
    withParm->AddListener();
    without->AddListener();

    Events().Click(Middle);
    EXPECT_EQ(calls, (std::vector<std::string>{"third Click Shop@2.Btn_Item.3.Click", "plain Click Shop@2.Btn_Item..Click"}));

    // Switched off, a click reaches no handler; switched on again, it does.
    calls.clear();
    IInputProxyBase::IsActive(false);
    Events().Click(Middle);
    EXPECT_TRUE(calls.empty());
    IInputProxyBase::IsActive(true);
    Events().Click(Middle);
    // Exactly two calls show that the registrations outlived the switch and were not doubled by
    // it.
    EXPECT_EQ(calls.size(), 2u);

    // Removed, the record's button no longer dispatches it; a button gone first is no harm.
    calls.clear();
    without->RemoveListener();
    Events().Click(Middle);
    EXPECT_EQ(calls, (std::vector<std::string>{"third Click Shop@2.Btn_Item.3.Click"}));
    // The count is read on the button itself: removal has to unhook the widget as well as the
    // dispatcher, and must leave the other record's hook alone.
    EXPECT_EQ(button->onClick().Count(), 1u);
    // The button goes before its record here, so dropping the record has to clear the dispatcher
    // entry without a widget to unhook from.
    world().DestroyImmediate(item);
    withParm.reset();
    EXPECT_EQ(InputManager::GetDispatcher<InputUIOnClickEvent>().ListenerCount("Shop@2.Btn_Item.3.Click"), 0u);
}

// The whole press shares one key, so a handler tells the four kinds apart by m_type alone. A long
// press does not swallow the click: releasing over the same area still gives PressUp and then
// Click.
TEST_F(InputPointer, APressHeldOnALongPressChildGivesItsFourKindsUnderOneKey)
{
    auto* acceptor = MakeArea("Btn_Hold")->AddComponent<LongPressAcceptor>();
    auto record = InputUIEventProxy::GetLongPressListener(acceptor, "Bag@1", "Btn_Hold", std::nullopt, Record<InputUILongPressEvent>("hold"));
    record->AddListener();
    Step();
    Events().PointerDown(Middle);
    StepFrames(12);  // 1.5 s
    Events().PointerUp(Middle);
    EXPECT_EQ(calls, (std::vector<std::string>{"hold PressDown Bag@1.Btn_Hold..LongPress", "hold LongPress Bag@1.Btn_Hold..LongPress",
                                               "hold PressUp Bag@1.Btn_Hold..LongPress", "hold Click Bag@1.Btn_Hold..LongPress"}));
}

TEST_F(InputPointer, ADragAcrossADragChildGivesBeginStepsAndEndWithThePointerData)
{
    auto* acceptor = MakeArea("Pad")->AddComponent<DragAcceptor>();
    // Drag steps are kept apart from calls, so the begin and end order can be compared exactly
    // without fixing how many steps lie between them.
    std::vector<std::string> steps;
    auto begin = InputUIEventProxy::GetOnBeginDragListener(acceptor, "Map@1", "Pad", "zoom", Record<InputUIOnBeginDragEvent>("begin"));
    auto drag = InputUIEventProxy::GetOnDragListener(
        acceptor, "Map@1", "Pad", "zoom", InputEventHandle<InputUIOnDragEvent>([&](const InputUIOnDragEvent& e) {
            // The casts drop the fraction so that the expected text stays short.
            steps.push_back(e.EventKey() + " at " + std::to_string(static_cast<int>(e.m_dragPosition.x)) + " by " +
                            std::to_string(static_cast<int>(e.m_delta.x)));
        }));
    auto end = InputUIEventProxy::GetOnEndDragListener(acceptor, "Map@1", "Pad", "zoom", Record<InputUIOnEndDragEvent>("end"));
    begin->AddListener();
    drag->AddListener();
    end->AddListener();

    Events().SetDragThreshold(10);
    Events().PointerDown(Middle);
    // From 540 to 552 is 12 units, more than the threshold of 10, so this move is enough to start
    // the drag.
    Events().PointerMove({552, 960});
    Events().PointerMove({560, 960});
    // The pointer is released where it already was, so the release adds no movement of its own.
    Events().PointerUp({560, 960});
    EXPECT_EQ(calls, (std::vector<std::string>{"begin BeginDrag Map@1.Pad.zoom.BeginDrag", "end EndDrag Map@1.Pad.zoom.EndDrag"}));
    ASSERT_FALSE(steps.empty());
    // The last step carries the current position and the movement since the previous one: 560 -
    // 552 = 8. Only this step is checked, which leaves open whether the move that began the drag
    // also counts as a step.
    EXPECT_EQ(steps.back(), "Map@1.Pad.zoom.Drag at 560 by 8");
}
