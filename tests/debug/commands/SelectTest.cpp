/*
 * Draws the Select page over a table of fake commands on a recording GUI and checks what it shows
 * and runs. The fixture registers five commands and draws one pass, so its page starts with a
 * closed list. A test then presses items by their recorded id, draws further passes, and reads the
 * recorded items, the list of fake calls and the captured log. Repeated ids gain a "#n" suffix
 * within a pass, so an entry is reached by its position among the buttons.
 */
#include "debug/commands/Select.h"

#include "tests/debug/commands/CommandPageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillborne::DebugConsole::Testing {
namespace {

using Engine::GUIItemKind;
using Engine::LogType;
using Engine::Rect;

class SelectPageTest : public CommandPageTest {
protected:
    void SetUp() override
    {
        CommandPageTest::SetUp();
        // The second attribute value orders the list, lowest first, and ties keep the order of
        // registration: -5, 0, 0, 0, 9 gives first, zero, takes, two, throws. The button numbers
        // in the tests rest on this order.
        fakes.Add("Zero", 0, std::nullopt, DebuggerSelectDebugAttribute{"zero", 0})
            .Add("Takes", 1, std::nullopt, DebuggerSelectDebugAttribute{"takes", 0})
            .Add("Two", 0, std::nullopt, DebuggerSelectDebugAttribute{"two", 0})
            .Add("First", 0, std::nullopt, DebuggerSelectDebugAttribute{"first", -5})
            .Add("Throws", 0, std::nullopt, DebuggerSelectDebugAttribute{"throws", 9});
        page = std::make_unique<Debugger::Select>(fakes.Table());
        page->debugger = &host();
        page->OnWindowAwake({});
        Pass(*page);
    }

    FakeCommands fakes;
    std::unique_ptr<Debugger::Select> page;
};

TEST_F(SelectPageTest, HostsEntriesInDeclarationOrder)
{
    Debugger::Select hosts;
    hosts.OnWindowAwake({});
    EXPECT_EQ(hosts.EntryTexts(), (std::vector<std::string>{"UID SHOW", "Add 100 Money", "Add 100 Card", "Add 100 Diamond"}));
}

TEST_F(SelectPageTest, ClosedListShowsTheChosenEntryOverTheButton)
{
    EXPECT_EQ(page->EntryTexts(), (std::vector<std::string>{"first", "zero", "takes", "two", "throws"}));
    EXPECT_NE(gui().Find("<b>Select</b>"), nullptr);
    const auto* label = gui().Find("first");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect, (Rect{5, 30, 400, 25}));
    // The second scroll view holds the entries and is drawn only while the list is open.
    EXPECT_EQ(gui().Find("<ScrollView>#2"), nullptr);
}

TEST_F(SelectPageTest, OpenListHasOneButtonAndLabelPerEntry)
{
    PressAndPass(*page, "<Button>");
    ASSERT_TRUE(page->ListShown());
    Pass(*page);
    const auto* view = gui().Find("<ScrollView>#2");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->rect, (Rect{5, 90, 400, 100}));
    const auto* box = gui().Find("<Box>");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect, (Rect{0, 0, 400, 125})) << "25 per entry, at least 100";
    const auto* fourth = gui().Find("<Button>#5");  // the first is the list's own button
    ASSERT_NE(fourth, nullptr);
    // Entry index 3 starts at 3 * 25 = 75; its label has the same offset, moved 5 to the right.
    EXPECT_EQ(fourth->rect, (Rect{0, 75, 400, 25}));
    const auto* text = gui().Find("<b>two</b>");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect, (Rect{5, 75, 400, 25}));
    EXPECT_EQ(text->style, &page->m_backGroundStyle);
}

TEST_F(SelectPageTest, ChoosingAnEntryClosesTheListAndEnterRunsIt)
{
    PressAndPass(*page, "<Button>");
    Pass(*page);
    // The list's own button is number 1, so entry index i is button i + 2; number 5 is index 3,
    // "two".
    PressAndPass(*page, "<Button>#5");
    EXPECT_EQ(page->SelectedIndex(), 3);
    EXPECT_FALSE(page->ListShown());
    Pass(*page);
    EXPECT_NE(gui().Find("two"), nullptr);
    PressAndPass(*page, "<b>Enter</b>");
    EXPECT_EQ(fakes.Calls(), std::vector<std::string>{"Two()"});
}

TEST_F(SelectPageTest, EnterWithoutAChoiceRunsTheFirstEntry)
{
    PressAndPass(*page, "<b>Enter</b>");
    EXPECT_EQ(fakes.Calls(), std::vector<std::string>{"First()"});
    const auto* enter = gui().Find("<b>Enter</b>");
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->rect.height, 30);
}

TEST_F(SelectPageTest, CommandWithParametersIsNeverRunAndWarns)
{
    PressAndPass(*page, "<Button>");
    Pass(*page);
    // Button 4 is index 2, "takes", the one registered with a parameter count of 1.
    PressAndPass(*page, "<Button>#4");
    PressAndPass(*page, "<b>Enter</b>");
    EXPECT_TRUE(fakes.Calls().empty());
    EXPECT_EQ(LoggedTexts(LogType::Warning),
              std::vector<std::string>{"Takes Method has unwanted parameters, should not be registered as Select, RETURN."});
}

TEST_F(SelectPageTest, ThrowingCommandIsLoggedAndThePageGoesOn)
{
    PressAndPass(*page, "<Button>");
    Pass(*page);
    PressAndPass(*page, "<Button>#6");
    PressAndPass(*page, "<b>Enter</b>");
    EXPECT_EQ(LoggedTexts(LogType::Error), std::vector<std::string>{"Throws Failed, Exception is : boom"});
    Pass(*page);
    // The choice outlives the exception, so the next pass still shows it over the closed list.
    EXPECT_NE(gui().Find("throws"), nullptr);
}

TEST_F(SelectPageTest, WithoutSelectCommandsTheClosedListIsBlankAndEnterDoesNothing)
{
    FakeCommands none;
    // A command with a button attribute is in the table but is no Select entry, so the page finds
    // nothing to list.
    none.Add("Plain", 0, DebuggerButtonDebugAttribute{"plain", 0});
    Debugger::Select empty(none.Table());
    empty.debugger = &host();
    empty.OnWindowAwake({});
    Pass(empty);
    PressAndPass(empty, "<b>Enter</b>");
    EXPECT_TRUE(none.Calls().empty());
    EXPECT_EQ(gui().FindAll(GUIItemKind::Label).size(), 2u) << "the title and the blank choice";
}

}  // namespace
}  // namespace Quillborne::DebugConsole::Testing
