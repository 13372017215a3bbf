// Taps and swipes of the touch-gesture singleton: subscribers get the finger in the order they
// subscribed, a handler may remove itself or one still to come, a throwing one stops no other,
// and the two events are separate lists.
#include "platform/engine/input/TouchGestures.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
namespace {

class TouchGesturesTest : public EngineTest {
protected:
    // The singleton outlives a test, and the handlers capture the test's locals by reference, so
    // they must be removed before the next test raises an event. Ids are kept without their list,
    // so each is removed from both, and an id that a list does not have is ignored.
    void TearDown() override
    {
        for (int id : m_ids) {
            gestures().RemoveFingerTap(id);
            gestures().RemoveFingerSwipe(id);
        }
        EngineTest::TearDown();
    }
    static TouchGestures& gestures() { return TouchGestures::Instance(); }
    // Returns the id it stores, so it can wrap an Add call in place.
    int Keep(int id)
    {
        m_ids.push_back(id);
        return id;
    }

private:
    std::vector<int> m_ids;
};

TEST_F(TouchGesturesTest, SubscribersGetTheFingerInOrderAndTapsAndSwipesAreSeparate)
{
    std::vector<std::string> seen;
    const int first = Keep(gestures().AddFingerTap([&](const Finger& f) {
        seen.push_back("tap1 " + std::to_string(f.index) + " " + std::to_string(static_cast<int>(f.screenPosition.x)));
    }));
    Keep(gestures().AddFingerTap([&](const Finger& f) { seen.push_back("tap2 " + std::to_string(static_cast<int>(f.screenPosition.y))); }));
    Keep(gestures().AddFingerSwipe([&](const Finger&) { seen.push_back("swipe"); }));
    // No handler gets 0 as its id, so 0 can stand for "not subscribed".
    EXPECT_NE(first, 0);
    // The counts are absolute, so they hold only if earlier tests left both lists empty.
    EXPECT_EQ(gestures().FingerTapCount(), 2);
    EXPECT_EQ(gestures().FingerSwipeCount(), 1);

    // Finger 3 at (120, 450): the first handler notes the index and x, the second notes y, which
    // gives "tap1 3 120" and "tap2 450".
    gestures().RaiseFingerTap({3, {120, 450}});
    gestures().RaiseFingerSwipe({0, {1, 2}});
    EXPECT_EQ(seen, (std::vector<std::string>{"tap1 3 120", "tap2 450", "swipe"}));

    seen.clear();
    gestures().RemoveFingerTap(first);
    gestures().RemoveFingerSwipe(first);  // an id of the other list removes nothing there
    gestures().RemoveFingerTap(9999);
    gestures().RaiseFingerTap({});
    gestures().RaiseFingerSwipe({});
    EXPECT_EQ(seen, (std::vector<std::string>{"tap2 0", "swipe"}));
}

TEST_F(TouchGesturesTest, AHandlerMayRemoveItselfOrOneStillToComeAndAThrowingOneStopsNoOther)
{
    std::vector<std::string> seen;
    // Declared before the handlers because the lambda captures them by reference: the ids are
    // known only after subscribing, and it reads them when the tap is raised.
    int self = 0;
    int later = 0;
    // Subscribed first, so the handlers after it run only if its exception is caught for each
    // handler separately.
    Keep(gestures().AddFingerTap([](const Finger&) { throw std::runtime_error("bad handler"); }));
    self = Keep(gestures().AddFingerTap([&](const Finger&) {
        seen.push_back("self");
        gestures().RemoveFingerTap(self);
        gestures().RemoveFingerTap(later);
    }));
    later = Keep(gestures().AddFingerTap([&](const Finger&) { seen.push_back("later"); }));
    Keep(gestures().AddFingerTap([&](const Finger&) { seen.push_back("last"); }));

    gestures().RaiseFingerTap({});
    // "later" was subscribed when the raise began but was removed before its turn, so it is
    // skipped. Removing the running handler does not make the list skip "last".
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "last"}));
    EXPECT_EQ(CountLogged(LogType::Exception), 1);
    gestures().RaiseFingerTap({});
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "last", "last"}));
    // The throwing handler and "last" remain: an exception does not unsubscribe a handler.
    EXPECT_EQ(gestures().FingerTapCount(), 2);
}

}  // namespace
}  // namespace Engine
