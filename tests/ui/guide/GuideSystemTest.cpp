// The guide's step machine over rows read by the table loader: where a sequence starts, how
// each trigger advances it, what is saved, what a step leaves behind when it is cleared or the
// guide ends, and the names in rows that choose code only among what our code registered.
#include "kernel/event/IEventManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "services/audio/AudioManager.h"
#include "services/records/FileBasedPrefs.h"
#include "tests/ui/guide/GuideSystemFixture.h"
#include "ui/guide/GuideStepStartEventArgs.h"
#include "ui/guide/HideGuideHandEventArgs.h"
#include "ui/guide/ShowGuideHandEventArgs.h"
#include "ui/input/InputManager.h"
#include "ui/input/InputUILongPressEvent.h"
#include "ui/input/InputUIOnClickEvent.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace Quillborne::Framework::UI::Testing {
namespace {

// Delivers every event of class T into a list, as (sender kind, what the event carried).
template <class T>
class Received {
public:
    // Both members are initialised before the body subscribes, m_handler by its default
    // initialiser. The handler captures this, so an object of this class must not be copied or
    // moved while it is subscribed.
    explicit Received(std::function<std::string(const std::any&, T&)> describe) : m_describe(std::move(describe))
    {
        FrameworkBoot::Event()->Subscribe(T::EventId, m_handler);
    }
    ~Received()
    {
        // The event manager is asked for again and tested for null, so a list that outlives it has
        // nothing to unsubscribe from.
        if (auto* events = FrameworkBoot::Event()) events->Unsubscribe(T::EventId, m_handler);
    }
    std::vector<std::string> seen;

private:
    std::function<std::string(const std::any&, T&)> m_describe;
    // The cast is unchecked and holds because the handler is subscribed under T::EventId alone.
    // The description is made during the delivery and kept as a string, so nothing here refers to
    // the event once it has gone back to its pool.
    EventHandler<AppEventArgs> m_handler{[this](const std::any& sender, AppEventArgs& e) {
        seen.push_back(m_describe(sender, static_cast<T&>(e)));
    }};
};

class GuideSystemTest : public GuideStepTest {};

// Records the clips asked for; they never arrive, so the players wait for them.
class RecordingClipLoader final : public Audio::IAudioClipLoader {
public:
    std::vector<std::string> asked;
    int released = 0;
    // The callback is dropped, which is why no clip arrives. The list's size after the push serves
    // as the load's id, so ids run 1, 2, 3 and none is 0.
    std::uint64_t LoadClip(const std::string& soundName, Audio::AudioClipLoaded) override
    {
        asked.push_back(soundName);
        return asked.size();
    }
    void ReleaseClip(std::uint64_t) override { ++released; }
};

// ---- Where a sequence starts ----

TEST_F(GuideSystemTest, StartFromTheSavedStepOnlyWhenItIsAStartPoint)
{
    // Row 8 has no StartPoint and Id 30 has no row at all, which gives the two ways a saved step
    // can be refused.
    UseRows(R"({"Id":0,"StartPoint":true}
{"Id":7,"StartPoint":true}
{"Id":8}
)");
    FileBasedPrefs::SetInt("CurrentGuide", 7);
    // Before Init the saved step is not read: Start(0) looks at row 0.
    guide->Start(0);
    EXPECT_TRUE(guide->IsStart());
    EXPECT_EQ(guide->StartGuideKey(), 0);
    guide->EndGuide();

    RestartGuide();
    // The order matters: RestartGuide resets the preferences, so the step is set after it, and
    // Init reads the step, so it is set before that.
    FileBasedPrefs::SetInt("CurrentGuide", 7);
    guide->Init();
    // After Init the saved step takes the place of the argument: Start(0) begins at 7.
    guide->Start(0);
    EXPECT_TRUE(guide->IsStart());
    EXPECT_EQ(guide->CurrentGuideKey(), 7);
    guide->EndGuide();

    RestartGuide();
    FileBasedPrefs::SetInt("CurrentGuide", 8);
    guide->Init();
    guide->Start(0);
    // Row 8 exists but is no start point. The guide does not fall back to row 0, although row 0
    // could start.
    EXPECT_FALSE(guide->IsStart());
    // A saved step without a row starts nothing either.
    RestartGuide();
    FileBasedPrefs::SetInt("CurrentGuide", 30);
    guide->Init();
    guide->Start(0);
    EXPECT_FALSE(guide->IsStart());
}

TEST_F(GuideSystemTest, WithoutRowZeroOrASavedStepNothingStartsAndTheGuideIsDisposed)
{
    // Row 3 is a valid start point, yet Start(0) does not search for it: it looks for row 0 and
    // finds none.
    UseRows(R"({"Id":3,"StartPoint":true})");
    guide->Start(0);
    EXPECT_FALSE(guide->IsStart());
    EXPECT_FALSE(guide->IsInit());
    EXPECT_TRUE(log.Contains("LoadFirstGuide :新手引导无记录！"));
}

TEST_F(GuideSystemTest, CanStartGuideTestsTheRowTheRunningGuideTheSwitchAndThePreCondition)
{
    // Each row differs from row 0 in one respect, so a refusal below has a single reason.
    UseRows(R"({"Id":0,"StartPoint":true}
{"Id":1}
{"Id":2,"StartPoint":true,"PreConditionFuncName":"IsReady"}
{"Id":3,"StartPoint":true,"PreConditionFuncName":"NoSuchMethod"}
)");
    EXPECT_FALSE(guide->CanStartGuide(-1));
    EXPECT_TRUE(guide->CanStartGuide(0));
    EXPECT_FALSE(guide->CanStartGuide(1));   // not a start point
    EXPECT_FALSE(guide->CanStartGuide(9));   // no row
    EXPECT_FALSE(guide->CanStartGuide(2));   // IsReady is false
    EXPECT_TRUE(guide->CanStartGuide(3));    // a name no method has counts as satisfied
    guide->ready = true;
    EXPECT_TRUE(guide->CanStartGuide(2));
    // The switch is asked at each call, not remembered: off, it stops both CanStartGuide and
    // Start; on again, the same guide starts without being made anew.
    FileBasedPrefs::SetBool("GuideSwitch", false);
    EXPECT_FALSE(guide->CanStartGuide(0));
    guide->Start(0);
    EXPECT_FALSE(guide->IsStart());
    FileBasedPrefs::SetBool("GuideSwitch", true);
    guide->Start(0);
    EXPECT_TRUE(guide->IsStart());
    // Row 2 could start a moment ago and ready is still true, so the running guide is the sole
    // reason for this refusal.
    EXPECT_FALSE(guide->CanStartGuide(2));  // one is running
}

TEST_F(GuideSystemTest, MethodNamesMatchExactlyOnlyAmongRegisteredMethods)
{
    // The three names differ just in case or by a trailing blank, and ready stays false, so a
    // loose match on row 0 or 1 would turn the expected true into false.
    UseRows(R"({"Id":0,"StartPoint":true,"PreConditionFuncName":"isready"}
{"Id":1,"StartPoint":true,"PreConditionFuncName":"IsReady "}
{"Id":2,"StartPoint":true,"PreConditionFuncName":"IsReady"}
)");
    // Names that differ in case or by a blank pick no method: they count as satisfied, and
    // the registered method is never called.
    EXPECT_TRUE(guide->CanStartGuide(0));
    EXPECT_TRUE(guide->CanStartGuide(1));
    // The empty journal is the second proof: IsReady writes an entry whenever it is called,
    // whatever it answers.
    EXPECT_THAT(guide->journal, IsEmpty());
    EXPECT_FALSE(guide->CanStartGuide(2));
    EXPECT_THAT(guide->journal, ElementsAre("IsReady"));
}

// ---- Advancing and saving ----

TEST_F(GuideSystemTest, AStepWithoutNextIsFollowedByTheNextIdAndTheGuideClosesAfterTheLast)
{
    // Row 12 gives -1 and row 13 gives no NextGuide. In both cases the guide goes on to Id + 1: 12
    // leads to 13, and 13 leads to 14, which has no row, so the guide closes.
    UseRows(R"({"Id":11,"StartPoint":true,"CallToNext":true,"NextGuide":12}
{"Id":12,"CallToNext":true,"NextGuide":-1,"StartFuncName":"OnStepStart","EndFuncName":"OnStepEnd"}
{"Id":13,"CallToNext":true,"StartFuncName":"OnStepStart","EndFuncName":"OnStepEnd"}
)");
    guide->Start(11);
    guide->Next();
    EXPECT_EQ(guide->CurrentGuideKey(), 12);
    guide->Next();
    EXPECT_EQ(guide->CurrentGuideKey(), 13);
    guide->Next();
    EXPECT_FALSE(guide->IsStart());
    EXPECT_FALSE(guide->IsRegister());
    // The last row stays current; no end point was left, so nothing was saved.
    EXPECT_EQ(guide->CurrentGuideKey(), 13);
    // A step's end function runs before the next step's start function, and each still sees its
    // own Id as the current one. The last step gets its end function too, although nothing follows
    // it.
    EXPECT_THAT(guide->journal, ElementsAre("start 12", "end 12", "start 13", "end 13"));
    // The fallback of -1 coming back means the key was never written, as opposed to a saved step
    // 0.
    EXPECT_EQ(SavedInt("CurrentGuide", -1), -1);
    EXPECT_EQ(UIManager::GetUI(GuideSystemBase::c_guideWindowName), nullptr);
    EXPECT_EQ(UIManager::GetUI(GuideSystemBase::c_guide3DMaskWindowName), nullptr);
}

TEST_F(GuideSystemTest, LeavingAnEndPointSavesTheNextStepAndTheSequenceStartAndCloses)
{
    UseRows(R"({"Id":18,"StartPoint":true,"CallToNext":true,"NextGuide":20}
{"Id":20,"EndPoint":true,"CallToNext":true}
{"Id":21,"StartPoint":true}
)");
    guide->Start(18);
    guide->Next();
    guide->Next();
    // Row 21 is a start point, but passing the end point closes the guide; 21 is not entered in
    // this run.
    EXPECT_FALSE(guide->IsStart());
    // The step saved is the one to go on from, not the end point itself: row 20 names no next
    // step, so it is 20 + 1 = 21.
    EXPECT_EQ(SavedInt("CurrentGuide", 0), 21);
    // The key carries the Id at which the sequence began, 18, and not that of the end point where
    // it finished.
    EXPECT_TRUE(SavedBool("guideStartKey:18", false));
    EXPECT_FALSE(SavedBool("guideStartKey:20", false));
}

TEST_F(GuideSystemTest, EnteringAStartPointMidwaySavesItUnderThePreviousSequence)
{
    UseRows(R"({"Id":0,"StartPoint":true,"CallToNext":true}
{"Id":1,"StartPoint":true,"CallToNext":true}
)");
    guide->Start(0);
    // Row 1 is reached by Next rather than by Start, and row 0 is no end point. Entering a start
    // point is enough to save.
    guide->Next();
    EXPECT_EQ(guide->CurrentGuideKey(), 1);
    EXPECT_EQ(SavedInt("CurrentGuide", -1), 1);
    // The mark goes to the sequence that was left, which began at 0, while CurrentGuide already
    // holds the new start, 1.
    EXPECT_TRUE(SavedBool("guideStartKey:0", false));
}

TEST_F(GuideSystemTest, NextNeedsThePostConditionAndNextToSkipsItAndTheTargetsPreCondition)
{
    // ready stays false in this test, so every IsReady condition here refuses. A step that is
    // reached in spite of one was reached because NextTo does not ask.
    UseRows(R"({"Id":0,"StartPoint":true,"CallToNext":true,"PostConditionFuncName":"IsReady"}
{"Id":1,"PreConditionFuncName":"IsReady"}
{"Id":5,"PreConditionFuncName":"IsReady","CallToNext":true}
{"Id":6}
)");
    guide->Start(0);
    guide->Next();
    EXPECT_EQ(guide->CurrentGuideKey(), 0);
    // Two conditions say no here, row 0's post-condition and row 5's pre-condition, and NextTo
    // passes over both.
    guide->NextTo(5);
    EXPECT_EQ(guide->CurrentGuideKey(), 5);
    // Row 5 allows code calls; row 6's pre-condition is none. A row without CallToNext
    // refuses both calls.
    guide->NextTo(6);
    EXPECT_EQ(guide->CurrentGuideKey(), 6);
    guide->NextTo(0);
    guide->Next();
    EXPECT_EQ(guide->CurrentGuideKey(), 6);
}

TEST_F(GuideSystemTest, ANextStepWhosePreConditionFailsKeepsTheGuideWhereItIs)
{
    // Row 0 has no condition of its own, so what holds the guide after the first click is row 1's
    // pre-condition.
    UseRows(R"({"Id":0,"StartPoint":true,"ClickWhateverToNext":true}
{"Id":1,"PreConditionFuncName":"IsReady"}
)");
    auto* shop = OpenWindow("ShopWindow", {"Btn_Buy"});
    guide->Start(0);
    Click(*shop, "Btn_Buy");
    EXPECT_EQ(guide->CurrentGuideKey(), 0);
    guide->ready = true;
    // The refused click has left step 0 whole and still listening, so the same click gets through
    // once the condition holds.
    Click(*shop, "Btn_Buy");
    EXPECT_EQ(guide->CurrentGuideKey(), 1);
}

TEST_F(GuideSystemTest, APostConditionAdvancesTheStepOnTheFrameItHolds)
{
    UseRows(R"({"Id":0,"StartPoint":true,"ConditionToNextKey":true,"PostConditionFuncName":"IsReady"}
{"Id":1}
)");
    guide->Start(0);
    // No click and no call to Next takes part: the condition is tested as frames run. Two frames
    // with a false answer leave the step alone, and one frame after it turns true is enough.
    Frames(2);
    EXPECT_EQ(guide->CurrentGuideKey(), 0);
    guide->ready = true;
    Frame();
    EXPECT_EQ(guide->CurrentGuideKey(), 1);
}

TEST_F(GuideSystemTest, EveryCurrentStepIsAnnouncedInTheNextUpdateWithItsIdAsSender)
{
    UseRows(R"({"Id":4,"StartPoint":true,"CallToNext":true}
{"Id":5}
)");
    Received<GuideStepStartEventArgs> started([](const std::any& sender, GuideStepStartEventArgs& e) {
        // The pointer form of any_cast gives null when the sender holds another type, so a wrong
        // sender shows up as "by ?" instead of throwing.
        const int* id = std::any_cast<int>(&sender);
        return std::to_string(e.GuideId) + (id && *id == GuideStepStartEventArgs::EventId ? " by id" : " by ?");
    });
    guide->Start(4);
    guide->Next();
    // Both steps have been current before a frame ran, and the events are still queued. The next
    // update then delivers both in order, so step 4 is announced even though it has already been
    // left.
    EXPECT_THAT(started.seen, IsEmpty());
    Frame();
    EXPECT_THAT(started.seen, ElementsAre("4 by id", "5 by id"));
}

// ---- Clicks ----

struct ClickCase {
    // Printed on a failure and also turned into the test's name, so two cases must still differ
    // once their blanks and punctuation have become underscores.
    const char* name;
    // Pasted into the JSON object after a comma, so it must hold at least one member and neither
    // begin nor end with a comma.
    const char* row;      // the step's members besides Id and flags
    const char* window;   // the window clicked
    const char* child;    // the child clicked
    bool advances;
};

// Each case runs as a test of its own, with a fresh fixture, windows and guide.
class GuideClickFilterTest : public GuideStepTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(GuideClickFilterTest, AClickAdvancesOnlyOnTheHighlightedChildOfTheStepsWindow)
{
    const ClickCase& c = GetParam();
    // The case's members are set into row 0, and row 1 is there just as the step to advance to:
    // the current key is 1 when the click counted and 0 when it did not.
    UseRows(std::string(R"({"Id":0,"StartPoint":true,"ClickHighlightObjectToNext":true,)") + c.row + "}\n{\"Id\":1}\n");
    // The names overlap: Btn_Buy begins Btn_Buy2, Shop begins ShopItemWindow, and both windows
    // have a Btn_Buy. A match by prefix, or by child name without the window, would therefore fail
    // a case.
    auto* shop = OpenWindow("Shop", {"Btn_Buy", "Btn_Buy2", "Panel"});
    auto* other = OpenWindow("ShopItemWindow", {"Btn_Buy"});
    guide->Start(0);
    Click(std::string(c.window) == "Shop" ? static_cast<UIBase&>(*shop) : *other, c.child);
    EXPECT_EQ(guide->CurrentGuideKey(), c.advances ? 1 : 0) << c.name;
}

// The cases fix these rules. A list separates names by semicolons, and just the part after the
// last dot is compared: Panel.Btn_Buy and Cell[1].Btn_Buy both wait for Btn_Buy. A match in either
// the object or the item list is enough. With neither list, any child of the window counts. An
// empty piece, as in ";Btn_Sell", matches nothing rather than everything. ClickWhateverToNext
// drops the window test as well as the child test.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuideClickFilterTest,
    ::testing::Values(
        ClickCase{"highlighted child", R"("GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Buy")", "Shop", "Btn_Buy", true},
        ClickCase{"longer child name", R"("GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Buy")", "Shop", "Btn_Buy2", false},
        ClickCase{"shorter child name", R"("GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Buy2")", "Shop", "Btn_Buy", false},
        ClickCase{"longer window name", R"("GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Buy")", "ShopItemWindow", "Btn_Buy", false},
        ClickCase{"window name inside another", R"("GuideWindowName":"ShopItem","GuideObjectName_Raw":"Btn_Buy")", "ShopItemWindow", "Btn_Buy", false},
        ClickCase{"last part of a dotted name", R"("GuideWindowName":"Shop","GuideObjectName_Raw":"Panel.Btn_Buy")", "Shop", "Btn_Buy", true},
        ClickCase{"dotted name, other child", R"("GuideWindowName":"Shop","GuideObjectName_Raw":"Panel.Btn_Buy")", "Shop", "Panel", false},
        ClickCase{"one of two names", R"("GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Sell;Btn_Buy2")", "Shop", "Btn_Buy2", true},
        ClickCase{"item path's child", R"("GuideWindowName":"Shop","GuideItemName_Raw":"Cell[1].Btn_Buy")", "Shop", "Btn_Buy", true},
        ClickCase{"item path, longer child", R"("GuideWindowName":"Shop","GuideItemName_Raw":"Cell[1].Btn_Buy")", "Shop", "Btn_Buy2", false},
        ClickCase{"objects or items: item matches", R"("GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Sell","GuideItemName_Raw":"Cell[0].Btn_Buy")", "Shop", "Btn_Buy", true},
        ClickCase{"objects or items: object matches", R"("GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Buy","GuideItemName_Raw":"Cell[0].Icon")", "Shop", "Btn_Buy", true},
        ClickCase{"no lists: any child of the window", R"("GuideWindowName":"Shop")", "Shop", "Panel", true},
        ClickCase{"no lists, other window", R"("GuideWindowName":"Shop")", "ShopItemWindow", "Btn_Buy", false},
        ClickCase{"empty name in the list", R"("GuideWindowName":"Shop","GuideObjectName_Raw":";Btn_Sell")", "Shop", "Btn_Buy", false},
        ClickCase{"click anywhere", R"("ClickWhateverToNext":true,"GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Sell")", "ShopItemWindow", "Btn_Buy", true}),
    [](const ::testing::TestParamInfo<ClickCase>& info) {
        std::string name = info.param.name;
        // GoogleTest takes only letters, digits and underscores in a test name, so "item path,
        // longer child" becomes item_path__longer_child. The cast is needed because isalnum is
        // undefined for negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(GuideSystemTest, AClickOnACreatedItemsChildPassesTheWindowTest)
{
    UseRows(R"({"Id":0,"StartPoint":true,"ClickHighlightObjectToNext":true,"GuideWindowName":"Shop","GuideItemName_Raw":"Cell[1].Btn_Buy"}
{"Id":1}
)");
    // No item is created: the shop has one plain child, and the item's key is written out by hand
    // below. What is tested is that the step's window Shop accepts a key that continues its own.
    auto* shop = OpenWindow("Shop", {"Btn_Buy"});
    guide->Start(0);
    // An item's widget key begins with its window's key: "Shop@0_Cell@1".
    InputManager::Dispatch(InputUIOnClickEvent(shop->UIEventKey() + "_Cell@1", "Btn_Buy", std::nullopt));
    EXPECT_EQ(guide->CurrentGuideKey(), 1);
}

TEST_F(GuideSystemTest, ThePostConditionIsAskedOnEveryClickAndHoldsTheStep)
{
    UseRows(R"({"Id":0,"StartPoint":true,"ClickWhateverToNext":true,"PostConditionFuncName":"IsReady"}
{"Id":1}
)");
    auto* shop = OpenWindow("Shop", {"Btn_Buy"});
    guide->Start(0);
    Click(*shop, "Btn_Buy");
    Click(*shop, "Btn_Buy");
    // Two entries for two clicks: a refusal is not remembered, and the condition is asked afresh
    // each time.
    EXPECT_THAT(guide->journal, ElementsAre("IsReady", "IsReady"));
    EXPECT_EQ(guide->CurrentGuideKey(), 0);
}

// ---- The step's window ----

TEST_F(GuideSystemTest, AWindowThatOpensLaterIsDecoratedOnceWhenItOpensOrShows)
{
    UseRows(R"({"Id":0,"StartPoint":true,"CallToNext":true,"GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Buy;Panel"}
{"Id":1,"GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Buy2"}
)");
    // The window exists but is hidden and not opened, so Start finds nothing to work on. Opening
    // it later is what makes the guide bind and decorate it.
    auto* shop = MakeWindowWithChildren("Shop", {"Btn_Buy", "Btn_Buy2", "Panel"});
    guide->Start(0);
    EXPECT_FALSE(guide->IsOperationUI());
    EXPECT_EQ(UIManager::OpenUIWindow("Shop"), shop);
    EXPECT_TRUE(guide->IsOperationUI());
    EXPECT_EQ(guide->CurrentOperationWindow(), shop);
    EXPECT_THAT(Highlighted(*shop), ElementsAre("Btn_Buy", "Panel"));
    // Showing the window again must not highlight a second time; Highlighted returns a plain list,
    // so a child added twice would appear in it twice.
    UIManager::HideUI(shop);
    UIManager::ShowUI(shop);
    EXPECT_THAT(Highlighted(*shop), ElementsAre("Btn_Buy", "Panel"));
    // Leaving the step clears its highlights; the next step on the open window shows its own.
    guide->Next();
    EXPECT_THAT(Highlighted(*shop), ElementsAre("Btn_Buy2"));
}

TEST_F(GuideSystemTest, AMissingChildIsLoggedAndTheStepGoesOn)
{
    UseRows(R"({"Id":0,"StartPoint":true,"CallToNext":true,"GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Gone"}
{"Id":1}
)");
    OpenWindow("Shop", {"Btn_Buy"});
    guide->Start(0);
    // The window is bound all the same: a name without a child costs the step its highlight, not
    // its window.
    EXPECT_TRUE(guide->IsOperationUI());
    bool logged = false;
    // Other errors may be logged as well; one line that begins this way is enough.
    for (const std::string& line : log.Errors()) logged |= line.starts_with("GuideLogic GuideBehaveByUI Exception ");
    EXPECT_TRUE(logged);
    guide->Next();
    EXPECT_EQ(guide->CurrentGuideKey(), 1);
}

// ---- Custom input listeners ----

TEST_F(GuideSystemTest, CustomInputKeysAreMadeWhenTheWindowIsBoundAndExactlyThoseAreRemoved)
{
    // Entries are separated by semicolons, each a class and a child parted by a comma. Of the
    // five, the first and the third, which writes the class with its namespace, make listeners;
    // the second repeats the first, the fourth names an unknown class and the fifth has no child.
    UseRows(R"({"Id":0,"StartPoint":true,"GuideWindowName":"Shop","CustomClickEventToNext_Raw":"InputUILongPressEvent,Btn_Buy;InputUILongPressEvent,Btn_Buy;Quillborne.Framework.UI.InputUILongPressEvent,Panel;NoSuchInput,Btn_Buy;InputUILongPressEvent"}
{"Id":1,"GuideWindowName":"Shop"}
)");
    auto* shop = MakeWindowWithChildren("Shop", {"Btn_Buy", "Panel"});
    guide->Start(0);
    EXPECT_THAT(guide->CustomClickEventKeys(), IsEmpty());  // the window is not open yet
    ASSERT_EQ(UIManager::OpenUIWindow("Shop"), shop);
    // A listener's key is made from the widget's key and the child's name, so listeners for two
    // children of one window are separate.
    const std::string buy = InputUILongPressEvent::GetEventKey(shop->UIEventKey(), "Btn_Buy");
    const std::string panel = InputUILongPressEvent::GetEventKey(shop->UIEventKey(), "Panel");
    // The same entry twice is one listener; the unknown class and the entry without a child
    // are logged and skipped.
    EXPECT_THAT(guide->CustomClickEventKeys(),
                ElementsAre(std::pair<std::string, std::string>{"InputUILongPressEvent", buy},
                            std::pair<std::string, std::string>{"InputUILongPressEvent", panel}));
    // The dispatcher is asked as well as the guide, since the guide's own list could be emptied
    // while a listener stayed behind.
    auto& presses = InputManager::GetDispatcher<InputUILongPressEvent>();
    EXPECT_EQ(presses.ListenerCount(buy), 1u);
    EXPECT_TRUE(log.Contains("AddCustomClickEventListener: no UI input event class is named \"NoSuchInput\""));

    // Only the long press itself advances the step.
    Press(*shop, "Btn_Buy", InputUIEventType::PressDown);
    Press(*shop, "Btn_Buy", InputUIEventType::Click);
    EXPECT_EQ(guide->CurrentGuideKey(), 0);
    // Either listed child is enough to advance. Leaving the step then removes both listeners,
    // including the one on Btn_Buy, which never received a long press.
    Press(*shop, "Panel", InputUIEventType::LongPress);
    EXPECT_EQ(guide->CurrentGuideKey(), 1);
    EXPECT_THAT(guide->CustomClickEventKeys(), IsEmpty());
    EXPECT_EQ(presses.ListenerCount(buy), 0u);
    EXPECT_EQ(presses.ListenerCount(panel), 0u);
}

TEST_F(GuideSystemTest, AWindowClosedBeforeItsStepIsClearedNeverMakesTheGuideThrowOrLeak)
{
    // Row 1 names step 5, which has no row, so the second Next below ends the guide and does not
    // go on to row 2.
    UseRows(R"({"Id":0,"StartPoint":true,"CallToNext":true,"GuideWindowName":"Shop","CustomClickEventToNext_Raw":"InputUILongPressEvent,Btn_Buy;InputUIOnClickEvent,Btn_Buy"}
{"Id":1,"CallToNext":true,"NextGuide":5}
{"Id":2,"StartPoint":true,"GuideWindowName":"Shop","CustomClickEventToNext_Raw":"InputUILongPressEvent,Btn_Buy"}
)");
    auto* shop = OpenWindow("Shop", {"Btn_Buy"});
    // The key is taken now because shop must not be used once DestroyUI has been called.
    const std::string buy = InputUILongPressEvent::GetEventKey(shop->UIEventKey(), "Btn_Buy");
    guide->Start(0);
    ASSERT_EQ(guide->CustomClickEventKeys().size(), 2u);
    UIManager::CloseUIWindow(shop, false);
    UIManager::DestroyUI(shop);
    Frame();
    // Leaving step 0 has to remove two listeners whose window is gone, so the clearing may not
    // depend on the window being there.
    EXPECT_NO_THROW(guide->Next());
    EXPECT_EQ(InputManager::GetDispatcher<InputUILongPressEvent>().ListenerCount(buy), 0u);
    guide->Next();
    EXPECT_FALSE(guide->IsStart());

    // A new window of the name and a new sequence listen afresh, once.
    auto* again = OpenWindow("Shop", {"Btn_Buy"});
    // Row 2 is used because it is a start point with a custom listener of its own, so the same
    // guide object is started a second time on the new window.
    guide->Start(2);
    const std::string key = InputUILongPressEvent::GetEventKey(again->UIEventKey(), "Btn_Buy");
    EXPECT_EQ(InputManager::GetDispatcher<InputUILongPressEvent>().ListenerCount(key), 1u);
}

// ---- Events sent and received ----

TEST_F(GuideSystemTest, CustomEventsAreMadeOnlyFromRegisteredClassesWithTypedValues)
{
    // Thirteen entries, of which four are sent: the two with a fitting number and text, the plain
    // CoinsCollectedEventArgs and the last one without values. Values come as pairs of type and
    // value, and int and System.Int32 name the same type. A library name may follow the class
    // after a bracket and must be the registered one. Each of the other nine entries breaks one
    // rule and has its own error checked below.
    UseRows(R"({"Id":0,"StartPoint":true,"CustomEventSend_Raw":"Quillborne.Framework.UI.Testing.ShopOpenedEventArgs,System.Int32,3,System.String,gems;Quillborne.Framework.UI.Testing.ShopOpenedEventArgs] Quillborne.Tests,int,-4,string,coins;Quillborne.Framework.UI.Testing.ShopOpenedEventArgs] Other.Library,int,1,string,x;quillborne.framework.ui.testing.ShopOpenedEventArgs,int,1,string,x;Quillborne.Framework.UI.Testing.ShopOpenedEventArgs,System.Single,1,System.String,x;Quillborne.Framework.UI.Testing.ShopOpenedEventArgs,int,many,string,x;Quillborne.Framework.UI.Testing.ShopOpenedEventArgs,int,1;Quillborne.Framework.UI.Testing.ShopOpenedEventArgs,int,1,string;System.Int32,int,1;Quillborne.Framework.UI.InputUIOnClickEvent;Quillborne.Framework.UI.Testing.CoinsCollectedEventArgs;Quillborne.Framework.UI.Testing.CoinsCollectedEventArgs,int,1;Quillborne.Framework.UI.Testing.ShopOpenedEventArgs"}
)");
    Received<ShopOpenedEventArgs> shops([this](const std::any& sender, ShopOpenedEventArgs& e) {
        // any_cast asks for the exact type stored, so it has to be GuideSystemBase* here and not
        // TestGuide*.
        const auto* by = std::any_cast<GuideSystemBase*>(&sender);
        return std::to_string(e.Count) + " " + e.Name + (by && *by == guide.get() ? " from the guide" : " from ?");
    });
    Received<CoinsCollectedEventArgs> coins([](const std::any&, CoinsCollectedEventArgs&) { return std::string("coins"); });
    // Gives 0 when the pool has no record of the class yet. The count may include earlier use, so
    // the test compares it with a value taken before the start.
    auto acquired = [] {
        for (const ReferencePoolInfo& info : ReferencePool::GetAllReferencePoolInfos())
            if (info.Type() == typeid(ShopOpenedEventArgs)) return info.AcquireReferenceCount();
        return 0;
    };
    const int before = acquired();
    // The events are taken from the pool during Start and delivered in the next update, so the
    // count can be read before any frame runs.
    guide->Start(0);
    // Entries whose class or values do not fit take nothing from the pool.
    EXPECT_EQ(acquired() - before, 3);
    Frame();
    // They arrive in the order of the row. The last entry is sent without Fill and keeps its
    // defaults, 0 and an empty name, which leaves the two blanks in a row.
    EXPECT_THAT(shops.seen, ElementsAre("3 gems from the guide", "-4 coins from the guide", "0  from the guide"));
    EXPECT_THAT(coins.seen, ElementsAre("coins"));
    const std::vector<std::string> errors = log.Errors();
    // Counts the lines that contain the text, so each error has to appear exactly once, not merely
    // at all.
    auto logged = [&errors](const std::string& part) {
        return std::count_if(errors.begin(), errors.end(), [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_EQ(logged("no event class is named \"Quillborne.Framework.UI.Testing.ShopOpenedEventArgs, Other.Library\""), 1);
    EXPECT_EQ(logged("no event class is named \"quillborne.framework.ui.testing.ShopOpenedEventArgs\""), 1);
    EXPECT_EQ(logged("is given as System.Single, which Fill does not take there"), 1);
    EXPECT_EQ(logged("\"many\" is no int"), 1);
    // Type and value count as separate pieces, so the two values of Fill need four. "int,1" gives
    // 2 and "int,1,string" gives 3.
    EXPECT_EQ(logged("Fill takes 2 values, the row gives 2 pieces"), 1);
    EXPECT_EQ(logged("Fill takes 2 values, the row gives 3 pieces"), 1);
    EXPECT_EQ(logged("class: Int32 not inherit from AppEventArgs"), 1);
    EXPECT_EQ(logged("class: InputUIOnClickEvent not inherit from AppEventArgs"), 1);
    EXPECT_EQ(logged("CoinsCollectedEventArgs: the class has no Fill for the row's values"), 1);
}

TEST_F(GuideSystemTest, AListedEventAdvancesTheStepAndItsSubscriptionGoesWithTheStep)
{
    // The first two names are the same class, once plain and once with its library, and the third
    // is unknown; one subscription is what remains.
    UseRows(R"({"Id":0,"StartPoint":true,"CustomEventReceivedToNext_Raw":"Quillborne.Framework.UI.Testing.CoinsCollectedEventArgs;Quillborne.Framework.UI.Testing.CoinsCollectedEventArgs, Quillborne.Tests;No.Such.EventArgs","PostConditionFuncName":"IsAllowed"}
{"Id":1,"CustomEventReceivedToNext_Raw":"Quillborne.Framework.UI.Testing.ShopOpenedEventArgs"}
{"Id":2}
)");
    Event::IEventManager* events = FrameworkBoot::Event();
    const int before = events->Count(CoinsCollectedEventArgs::EventId);
    guide->Start(0);
    EXPECT_EQ(events->Count(CoinsCollectedEventArgs::EventId), before + 1);
    EXPECT_TRUE(log.Contains("ReceieveCustomEvents: no event class is named \"No.Such.EventArgs\"; the step does not wait for it"));

    // The event is delivered but the post-condition refuses it. The step and its subscription
    // stay, so a second event can still advance it.
    guide->allowed = false;
    events->Fire(std::any(), ReferencePool::Acquire<CoinsCollectedEventArgs>());
    Frame();
    EXPECT_EQ(guide->CurrentGuideKey(), 0);
    guide->allowed = true;
    events->Fire(std::any(), ReferencePool::Acquire<CoinsCollectedEventArgs>());
    Frame();
    EXPECT_EQ(guide->CurrentGuideKey(), 1);
    // Compared with the count from before the start, so other subscribers do not matter: the step
    // has taken away just what it added.
    EXPECT_EQ(events->Count(CoinsCollectedEventArgs::EventId), before);
    EXPECT_EQ(guide->ReceivedAppEventArgs(), nullptr);  // never kept past its delivery

    // Step 2 is reached by a class that step 1 alone waits for, which shows that the new step's
    // own list is in force.
    events->Fire(std::any(), ReferencePool::Acquire<ShopOpenedEventArgs>());
    Frame();
    EXPECT_EQ(guide->CurrentGuideKey(), 2);
}

// ---- Hand events ----

TEST_F(GuideSystemTest, HandEventsShowAndHideTheGuideWindowsHandsOnlyWhileTheGuideListens)
{
    UseRows(R"({"Id":0,"StartPoint":true,"GuideWindowName":"SampleWindow"})");
    SampleWindow* sample = OpenSampleWindow();
    ASSERT_NE(sample, nullptr);
    guide->Start(0);
    GuideWindowBase* window = guide->GuideWindow();
    ASSERT_NE(window, nullptr);
    Event::IEventManager* events = FrameworkBoot::Event();
    const std::any sender(ShowGuideHandEventArgs::EventId);
    events->Fire(sender, ShowGuideHandEventArgs::Create("Hand2LeftTop", "SampleWindow", "Btn_Ok", {}));
    EXPECT_THAT(window->guideUis(), IsEmpty());  // queued: shown in the next update
    Frame();
    ASSERT_EQ(window->guideUis().size(), 1u);
    // The pointer is kept for the rest of the test: hiding the hand only makes the object
    // inactive, so the same object can be asked again later.
    Engine::SceneObject* hand = window->guideUis()[0].Get();
    EXPECT_EQ(hand->name(), "Hand2LeftTop");
    EXPECT_TRUE(hand->activeSelf());
    events->Fire(sender, HideGuideHandEventArgs::Create("Hand2LeftTop"));
    Frame();
    EXPECT_FALSE(hand->activeSelf());

    // A hand for a window that is not open is logged, and nothing is shown.
    events->Fire(sender, ShowGuideHandEventArgs::Create("Hand2LeftTop", "NoSuchWindow", "Btn_Ok", {}));
    Frame();
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_TRUE(log.Contains("OnShowGuideHand: the window NoSuchWindow is not open"));

    // Once the guide has closed it no longer listens.
    guide->EndGuide();
    // The same call that showed the hand at first, so the ended guide is the only thing that
    // differs.
    events->Fire(sender, ShowGuideHandEventArgs::Create("Hand2LeftTop", "SampleWindow", "Btn_Ok", {}));
    Frame();
    EXPECT_FALSE(hand->activeSelf());
}

// ---- Sound ----

TEST_F(GuideSystemTest, AStepWithAudioPlaysItsSoundByIdAndStopsItWhenLeft)
{
    // Row 12 has no HasAudio, so a second request to the loader would mean that a sound was asked
    // for without the flag.
    UseRows(R"({"Id":0,"StartPoint":true,"CallToNext":true,"HasAudio":true,"NextGuide":12}
{"Id":12,"CallToNext":true}
)");
    auto* audio = dynamic_cast<Audio::AudioManager*>(UIManager::AudioMgr());
    ASSERT_NE(audio, nullptr);
    auto loader = std::make_shared<RecordingClipLoader>();
    // The loader has to be in place before Start, because the step asks for its clip inside that
    // call, before any frame.
    audio->SetClipLoader(loader);
    audio->Init(world().CreateObject("AudioRoot")->transform());
    guide->Start(0);
    // The file name is made from the step's Id: step 0 gives guide_0.ogg.
    EXPECT_THAT(loader->asked, ElementsAre("Assets/Res/AssetBundle/FolderBundle/SoundGuide/guide_0.ogg"));
    const int played = guide->CurrentGuideAudioId();
    EXPECT_NE(played, 0);
    // Nothing is let go while the step is current, even though its clip has not arrived.
    EXPECT_EQ(loader->released, 0);
    guide->Next();
    Frame();
    EXPECT_EQ(loader->released, 1);  // stopped with its step, its clip let go
    EXPECT_EQ(loader->asked.size(), 1u);                 // row 12 has no sound
}

// ---- Ending ----

TEST_F(GuideSystemTest, EndGuideTakesTheHighlightsAndListenersSoLaterInputNeverAdvancesIt)
{
    // One step with every kind of trigger on it: a click on the highlight, a long press, an event
    // and a condition tested each frame. EndGuide has to silence all of them.
    UseRows(R"({"Id":0,"StartPoint":true,"ClickHighlightObjectToNext":true,"ConditionToNextKey":true,"PostConditionFuncName":"IsAllowed","GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Buy","CustomClickEventToNext_Raw":"InputUILongPressEvent,Btn_Buy","CustomEventReceivedToNext_Raw":"Quillborne.Framework.UI.Testing.CoinsCollectedEventArgs","EndFuncName":"OnStepEnd"}
{"Id":1}
)");
    auto* shop = OpenWindow("Shop", {"Btn_Buy"});
    // Keeps the per-frame condition false, so that it cannot advance the step before EndGuide is
    // tested.
    guide->allowed = false;
    guide->Start(0);
    ASSERT_THAT(Highlighted(*shop), ElementsAre("Btn_Buy"));
    Event::IEventManager* events = FrameworkBoot::Event();
    // Taken while the step is subscribed, so the count expected after EndGuide is one less.
    const int waiting = events->Count(CoinsCollectedEventArgs::EventId);

    guide->EndGuide();
    EXPECT_FALSE(guide->IsStart());
    EXPECT_THAT(Highlighted(*shop), IsEmpty());
    EXPECT_THAT(guide->CustomClickEventKeys(), IsEmpty());
    EXPECT_EQ(events->Count(CoinsCollectedEventArgs::EventId), waiting - 1);
    EXPECT_EQ(InputManager::GetDispatcher<InputUILongPressEvent>().ListenerCount(
                  InputUILongPressEvent::GetEventKey(shop->UIEventKey(), "Btn_Buy")),
              0u);
    EXPECT_THAT(guide->journal, IsEmpty());  // the end function is not called

    // With the condition now true, nothing but the removed listeners and the stopped guide keeps
    // step 0 from advancing. Each trigger is then tried, and the frames deliver the event and give
    // the condition its chance.
    guide->allowed = true;
    Click(*shop, "Btn_Buy");
    Press(*shop, "Btn_Buy", InputUIEventType::LongPress);
    events->Fire(std::any(), ReferencePool::Acquire<CoinsCollectedEventArgs>());
    Frames(2);
    // EndGuide leaves the step number as it was; IsStart, not the key, tells whether the guide is
    // running.
    EXPECT_EQ(guide->CurrentGuideKey(), 0);
    EXPECT_FALSE(guide->IsStart());

    // The guide starts again cleanly.
    EXPECT_NO_THROW(guide->Start(0));
    // One Start call brings the step back with its highlight, so nothing from the ended run stands
    // in the way.
    EXPECT_TRUE(guide->IsStart());
    EXPECT_THAT(Highlighted(*shop), ElementsAre("Btn_Buy"));
}

TEST_F(GuideSystemTest, DisposeClearsTheCurrentStepCallsItsEndFunctionAndCloses)
{
    UseRows(R"({"Id":0,"StartPoint":true,"GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Buy","EndFuncName":"OnStepEnd"})");
    auto* shop = OpenWindow("Shop", {"Btn_Buy"});
    guide->Start(0);
    // Unlike EndGuide, Dispose leaves the step in the regular way, with its end function. That
    // function still sees the step as current, hence "end 0" in the journal.
    guide->Dispose();
    EXPECT_FALSE(guide->IsInit());
    EXPECT_FALSE(guide->IsStart());
    EXPECT_THAT(Highlighted(*shop), IsEmpty());
    EXPECT_THAT(guide->journal, ElementsAre("end 0"));
    guide->Dispose();  // a second time does nothing
    EXPECT_THAT(guide->journal, ElementsAre("end 0"));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
