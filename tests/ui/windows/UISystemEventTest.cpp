// Window lifecycle observers: for every window and for one name, the order they run in, the
// guard around each group, and what removing does.
#include "ui/windows/UISystemEvent.h"

#include "tests/ui/windows/WindowsFixture.h"

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;

namespace Quillborne::Framework::UI::Testing {
namespace {

// Registers observers with UISystemEvent and dispatches events by hand to check who runs, in what
// order, and which errors are logged. Observers live in two static tables, one for all windows and
// one per window name, and a dispatch runs the first group before the second. The windows are
// never opened here, so the journal holds just what the dispatches cause. Recorder builds
// observers that write their label to that journal.
class UISystemEventTest : public WindowsTest {
protected:
    UICallBack::Handler Recorder(std::string label)
    {
        // The label is captured by value because the handler outlives this call.
        return [this, label](UIWindowBase*, const UIParams&) { journal.push_back(label); };
    }
};

TEST_F(UISystemEventTest, AFailingObserverOfAllWindowsIsLoggedAndTheObserversOfTheNameStillRun)
{
    JournalWindow* window = MakeWindow("Shop", UIType::Normal);
    UISystemEvent::RegisterAllUIEvent(UIEvent::OnOpen, [](UIWindowBase*, const UIParams&) {
        throw std::runtime_error("all failed");
    });
    // Registered behind the failing observer in the same group, so it must not run: the exception
    // ends that group's call.
    UISystemEvent::RegisterAllUIEvent(UIEvent::OnOpen, Recorder("all, after the failing one"));
    UISystemEvent::RegisterEvent("Shop", UIEvent::OnOpen, Recorder("Shop first"));
    UISystemEvent::RegisterEvent("Shop", UIEvent::OnOpen, [](UIWindowBase*, const UIParams&) {
        throw std::runtime_error("name failed");
    });
    // This and the next registration must stay silent, one for having another window name and the
    // other for having another event.
    UISystemEvent::RegisterEvent("Other", UIEvent::OnOpen, Recorder("Other"));
    UISystemEvent::RegisterEvent("Shop", UIEvent::OnClose, Recorder("Shop close"));
    log.Clear();

    UISystemEvent::Dispatch(window, UIEvent::OnOpen, {});

    // A combined callback stops at its failing target; the groups are guarded one by one.
    EXPECT_THAT(journal, ElementsAre("Shop first"));
    EXPECT_THAT(log.Errors(),
                ElementsAre("UISystemEvent Dispatch error:all failed", "UISystemEvent Dispatch error:name failed"));
}

TEST_F(UISystemEventTest, ObserversRunInRegistrationOrderAllWindowsFirst)
{
    JournalWindow* window = MakeWindow("Shop", UIType::Normal);
    // The two groups are registered alternately. "Shop 1" is registered first and still runs
    // third, because the group for all windows goes first.
    UISystemEvent::RegisterEvent("Shop", UIEvent::OnClosed, Recorder("Shop 1"));
    UISystemEvent::RegisterAllUIEvent(UIEvent::OnClosed, Recorder("all 1"));
    UISystemEvent::RegisterEvent("Shop", UIEvent::OnClosed, Recorder("Shop 2"));
    UISystemEvent::RegisterAllUIEvent(UIEvent::OnClosed, Recorder("all 2"));

    UISystemEvent::Dispatch(window, UIEvent::OnClosed, {});

    EXPECT_THAT(journal, ElementsAre("all 1", "all 2", "Shop 1", "Shop 2"));
}

TEST_F(UISystemEventTest, AnObserverMayRemoveItselfWhileItRunsAndTheOthersStillRunThatTime)
{
    JournalWindow* window = MakeWindow("Shop", UIType::Normal);
    // Declared before it is assigned because the lambda has to name itself for the removal. It is
    // captured by reference, so the variable must stay alive through both dispatches.
    UICallBack::Handler once;
    once = [this, &once](UIWindowBase*, const UIParams&) {
        journal.push_back("once");
        // The removal happens while the callback containing this handler is running. It takes
        // effect from the next dispatch and must not cut off the observers behind it.
        UISystemEvent::RemoveEvent("Shop", UIEvent::OnShow, once);
    };
    UISystemEvent::RegisterEvent("Shop", UIEvent::OnShow, once);
    UISystemEvent::RegisterEvent("Shop", UIEvent::OnShow, Recorder("always"));

    UISystemEvent::Dispatch(window, UIEvent::OnShow, {});
    // The first dispatch writes "once" and "always", the second only "always", which makes three
    // entries.
    UISystemEvent::Dispatch(window, UIEvent::OnShow, {});

    EXPECT_THAT(journal, ElementsAre("once", "always", "always"));
}

TEST_F(UISystemEventTest, RemovingWhatHasNoEntryIsLoggedAndRemovingTheLastLeavesAnEmptyEntry)
{
    // One handler object is kept for both registering and removing, since a removal has to match
    // what was registered.
    const UICallBack::Handler handler = Recorder("x");
    UISystemEvent::RemoveAllUIEvent(UIEvent::OnHide, handler);
    UISystemEvent::RemoveEvent("Shop", UIEvent::OnHide, handler);
    UISystemEvent::RegisterEvent("Shop", UIEvent::OnShow, handler);
    // "Shop" now has an entry, but for OnShow only. The missing event gives the same text as the
    // missing name did.
    UISystemEvent::RemoveEvent("Shop", UIEvent::OnHide, handler);
    EXPECT_THAT(log.Errors(), ElementsAre("RemoveAllUIEvent don't exits: OnHide",
                                          "RemoveEvent 不存在的事件！ UIName Shop UIEvent OnHide",
                                          "RemoveEvent 不存在的事件！ UIName Shop UIEvent OnHide"));

    log.Clear();
    UISystemEvent::RegisterAllUIEvent(UIEvent::OnHide, handler);
    // The event has an entry but not this handler. The removal changes nothing and logs nothing,
    // so the count stays at one.
    UISystemEvent::RemoveAllUIEvent(UIEvent::OnHide, Recorder("never registered"));
    EXPECT_EQ(UISystemEvent::s_allUIEvents.at(UIEvent::OnHide).Count(), 1u);
    UISystemEvent::RemoveAllUIEvent(UIEvent::OnHide, handler);
    UISystemEvent::RemoveEvent("Shop", UIEvent::OnShow, handler);
    EXPECT_TRUE(log.Errors().empty());
    // Removing the last handler keeps the key with an empty callback, so code that finds an entry
    // must still test it before calling.
    ASSERT_EQ(UISystemEvent::s_allUIEvents.count(UIEvent::OnHide), 1u);
    EXPECT_FALSE(UISystemEvent::s_allUIEvents.at(UIEvent::OnHide));
    EXPECT_FALSE(UISystemEvent::s_singleUIEvents.at("Shop").at(UIEvent::OnShow));

    // Dispatching to the emptied entry runs nothing and logs nothing. The null window below is
    // logged and does not throw, and it accounts for the single error expected.
    UISystemEvent::Dispatch(MakeWindow("Shop", UIType::Normal), UIEvent::OnShow, {});
    UISystemEvent::Dispatch(nullptr, UIEvent::OnShow, {});
    EXPECT_TRUE(journal.empty());
    EXPECT_THAT(log.Errors(), ElementsAre("Dispatch l_UI is null!"));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
