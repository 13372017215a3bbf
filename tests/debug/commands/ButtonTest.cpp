/*
 * Draws the button page into a recording GUI backend and checks how commands turn into rows of
 * buttons and what a press does. A test that draws gives the page its host, wakes it with
 * OnWindowAwake and runs a pass; Rows() and Find then read the items recorded in that pass. Some
 * tests use the host's own commands, others a FakeCommands table whose recorded calls show what
 * ran.
 */
#include "debug/commands/Button.h"

#include "tests/debug/commands/CommandPageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillborne::DebugConsole::Testing {
namespace {

using Engine::GUIItemKind;
using Engine::LogType;
using Item = Engine::RecordingGuiBackend::Item;

class ButtonPageTest : public CommandPageTest {
protected:
    // The buttons of each framed row, in drawing order.
    std::vector<std::vector<std::string>> Rows()
    {
        std::vector<std::vector<std::string>> rows;
        // Zero means outside a framed row; otherwise it counts the open groups, the frame
        // included. A frame holding one horizontal group goes 1, 2, 1, 0, and the 0 ends the row.
        int depth = 0;
        for (const Item& item : gui().Items()) {
            if (item.kind == GUIItemKind::BeginVertical && item.style != nullptr && item.style->name == "box") {
                rows.emplace_back();
                depth = 1;
            } else if (item.kind == GUIItemKind::BeginVertical || item.kind == GUIItemKind::BeginHorizontal) {
                // Groups opened outside a frame are not counted, so their ends must be ignored as
                // well, or the depth would fall below zero.
                if (depth > 0) ++depth;
            } else if (item.kind == GUIItemKind::EndGroup) {
                if (depth > 0) --depth;
            } else if (item.kind == GUIItemKind::Button && depth > 0) {
                // A depth above zero means a frame has been opened, so rows has a last element to
                // append to.
                rows.back().push_back(item.text);
            }
        }
        return rows;
    }
};

TEST_F(ButtonPageTest, HostsButtonsShareOneRowInDeclarationOrder)
{
    Debugger::Button page;
    page.debugger = &host();
    page.OnWindowAwake({});
    Pass(page);
    EXPECT_NE(gui().Find("<b>Button</b>"), nullptr);
    // Four of the host's seven commands: the three custom ones carry no button mark.
    const std::vector<std::vector<std::string>> expected{{"UID", "+100钱", "+100卡", "+100钻"}};
    EXPECT_EQ(Rows(), expected);
    const Item* button = gui().Find("+100卡");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect.width, 100);
    EXPECT_EQ(button->rect.height, 30);
}

TEST_F(ButtonPageTest, ButtonRunsItsCommandOnTheHost)
{
    Debugger::Button page;
    page.debugger = &host();
    page.OnWindowAwake({});
    Pass(page);
    PressAndPass(page, "UID");
    // The last error line: a settings component left without its module by an earlier test of
    // the process reports that first.
    const std::vector<std::string> errors = LoggedTexts(LogType::Error);
    ASSERT_FALSE(errors.empty());
    // rfind with position 0 is a starts-with test, so the rest of the message is left open.
    EXPECT_EQ(errors.back().rfind("UID:", 0), 0u) << errors.back();
}

struct RowsCase {
    int commands;
    int perLine;
    std::vector<std::size_t> rowSizes;
};

class ButtonPageRowsTest : public ButtonPageTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(ButtonPageRowsTest, FillsRowsOfThePerLineCount)
{
    const RowsCase& c = GetParam();
    FakeCommands fakes;
    // The fake commands keep views of these names, which literals keep valid. Eleven names cover
    // the largest case.
    static const char* const names[] = {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10"};
    for (int i = 0; i < c.commands; ++i) fakes.Add(names[i], 0, DebuggerButtonDebugAttribute{names[i], 0});
    // The table is a span over the fakes' vector, so it is taken after the last Add, which may
    // reallocate.
    Debugger::Button page(fakes.Table());
    page.debugger = &host();
    page.m_numberOfButtonsPerLine = c.perLine;
    page.OnWindowAwake({});
    Pass(page);
    std::vector<std::size_t> sizes;
    for (const auto& row : Rows()) sizes.push_back(row.size());
    EXPECT_EQ(sizes, c.rowSizes);
    EXPECT_EQ(Debugger::Button::RowCount(c.commands, page.m_numberOfButtonsPerLine), static_cast<int>(c.rowSizes.size()));
    // One 10-wide spacer after every button.
    std::size_t spacers = 0;
    for (const Item* label : gui().FindAll(GUIItemKind::Label))
        if (label->text.empty() && label->rect.width == 10) ++spacers;
    EXPECT_EQ(spacers, static_cast<std::size_t>(c.commands));
}

// A per-line count below 1 acts as 1: three commands at 0 give three rows of one. Eleven at 5 fill
// two rows and leave one over, and no commands give no row.
INSTANTIATE_TEST_SUITE_P(Counts, ButtonPageRowsTest,
                         ::testing::Values(RowsCase{6, 5, {5, 1}}, RowsCase{5, 5, {5}}, RowsCase{11, 5, {5, 5, 1}},
                                           RowsCase{3, 0, {1, 1, 1}}, RowsCase{2, -4, {1, 1}}, RowsCase{0, 5, {}}));

TEST_F(ButtonPageTest, OrdersByPriorityKeepingDeclarationOrderAmongEquals)
{
    FakeCommands fakes;
    fakes.Add("Late", 0, DebuggerButtonDebugAttribute{"late", 3})
        .Add("EarlyA", 0, DebuggerButtonDebugAttribute{"a", -2})
        .Add("Unmarked", 0, std::nullopt)
        .Add("EarlyB", 0, DebuggerButtonDebugAttribute{"b", -2});
    Debugger::Button page(fakes.Table());
    page.OnWindowAwake({});
    // Ordering is done by OnWindowAwake, so neither a host nor a pass is needed. Both -2 entries
    // precede 3 in the order they were added, and the unmarked command gets no button.
    EXPECT_EQ(page.ButtonTexts(), (std::vector<std::string_view>{"a", "b", "late"}));
}

TEST_F(ButtonPageTest, CommandWithParametersIsNeverRunAndWarnsAtEveryPress)
{
    FakeCommands fakes;
    fakes.Add("Takes", 1, DebuggerButtonDebugAttribute{"takes", 0});
    Debugger::Button page(fakes.Table());
    page.debugger = &host();
    page.OnWindowAwake({});
    Pass(page);
    PressAndPass(page, "takes");
    PressAndPass(page, "takes");
    EXPECT_TRUE(fakes.Calls().empty());
    // The warning uses the command's name, Takes, not the button's text, takes.
    const std::string warning = "Takes Method has unwanted parameters, should not be registered as button, RETURN.";
    EXPECT_EQ(LoggedTexts(LogType::Warning), (std::vector<std::string>{warning, warning}));
}

TEST_F(ButtonPageTest, ThrowingCommandIsLoggedAndThePageGoesOn)
{
    FakeCommands fakes;
    fakes.Add("Throws", 0, DebuggerButtonDebugAttribute{"throws", 0}).Add("Fine", 0, DebuggerButtonDebugAttribute{"fine", 0});
    Debugger::Button page(fakes.Table());
    page.debugger = &host();
    page.OnWindowAwake({});
    Pass(page);
    PressAndPass(page, "throws");
    PressAndPass(page, "fine");
    // The fake records its call before it throws, so Throws() is listed too.
    EXPECT_EQ(fakes.Calls(), (std::vector<std::string>{"Throws()", "Fine()"}));
    EXPECT_EQ(LoggedTexts(LogType::Error), std::vector<std::string>{"Throws Failed, Exception is : boom"});
}

}  // namespace
}  // namespace Quillborne::DebugConsole::Testing
