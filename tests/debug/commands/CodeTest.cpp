/*
 * Drives the code page, a text field whose lines name a command and its arguments, and checks
 * answers, log, history, clipboard, completion list and layout. Typing and pressing each end in a
 * pass, so what a test reads afterwards is the page's state once it has taken the input.
 * CodePageTest works on the host's own commands; CodePageOverFakesTest swaps in recording commands
 * to see which arguments arrive and what a failure does.
 */
#include "debug/commands/Code.h"

#include "platform/device/Clipboard.h"
#include "tests/debug/commands/CommandPageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillborne::DebugConsole::Testing {
namespace {

using Engine::GUIItemKind;
using Engine::LogType;

class CodePageTest : public CommandPageTest {
protected:
    void SetUp() override
    {
        // The base must run first, since it creates the host that the page is given. The closing
        // pass draws the buttons, because PressAndPass refuses an id that has not been drawn.
        CommandPageTest::SetUp();
        page.debugger = &host();
        page.OnWindowAwake({});
        Pass(page);
    }

    // Types the line and presses "<b>Enter</b>".
    void EnterLine(std::string_view line)
    {
        // The pass inside TypeAndPass puts the text into the field, so Enter finds the whole line
        // there.
        TypeAndPass(page, line);
        PressAndPass(page, "<b>Enter</b>");
    }

    Debugger::Code page;
};

TEST_F(CodePageTest, KnowsTheHostsWordsOrderedByPriorityWithSpacesAsUnderscores)
{
    // The three custom commands are declared last but have priority -1, which puts them ahead; the
    // other four keep their declaration order.
    const std::vector<std::string> expected{"AddMoney_Custom", "AddCardNum_Custom", "AddDiamond_Custom", "UID_SHOW",
                                            "Add_100_Money",   "Add_100_Card",      "Add_100_Diamond"};
    EXPECT_EQ(page.CustomCodes(), expected);
}

// One typed line with its expected outcome. The answer is compared whole, the warning by its
// beginning, because the text of the conversion failure follows it.
struct AnswerCase {
    const char* line;
    const char* answer;  // "" for none
    const char* warning;  // "" for none
};

class CodePageAnswerTest : public CodePageTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CodePageAnswerTest, AnswersTheLineAndLogsTheAnswer)
{
    const AnswerCase& c = GetParam();
    EnterLine(c.line);
    EXPECT_EQ(page.InputAnswer(), c.answer);
    const std::vector<std::string> infos = LoggedTexts(LogType::Log);
    if (*c.answer == '\0') {
        EXPECT_TRUE(infos.empty());
    } else {
        // An answer also goes to the log as one information line with the same text.
        EXPECT_EQ(infos, std::vector<std::string>{c.answer});
    }
    const std::vector<std::string> warnings = LoggedTexts(LogType::Warning);
    if (*c.warning == '\0') {
        EXPECT_TRUE(warnings.empty());
    } else {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
        EXPECT_GT(warnings[0].size(), std::string(c.warning).size()) << "the failure's text follows";
    }
    // A mistyped line is the user's mistake: it gives an answer and at most a warning, not an
    // error line.
    EXPECT_TRUE(LoggedTexts(LogType::Error).empty());
}

// The first word must equal a code exactly, so UID SHOW looks up UID and fails, as does uid_show
// by its case. The argument count is checked before conversion. Int32 limits are inclusive:
// 2147483647 passes and 2147483648 does not. E3 80 80 is the ideographic space in UTF-8, trimmed
// like a blank; its literal is split before Add because A and d are hex digits and would extend
// the last escape. Blank lines give no answer.
INSTANTIATE_TEST_SUITE_P(
    Lines, CodePageAnswerTest,
    ::testing::Values(
        AnswerCase{"UID SHOW", "No Such Code", ""},
        AnswerCase{"uid_show", "No Such Code", ""},
        AnswerCase{"AddMoney_Custom", "Wrong Code, Reason: Number of Parameters", ""},
        AnswerCase{"AddMoney_Custom 1 2", "Wrong Code, Reason: Number of Parameters", ""},
        AnswerCase{"Add_100_Money 5", "Wrong Code, Reason: Number of Parameters", ""},
        AnswerCase{"AddMoney_Custom abc", "The 1st parameter should be Int32", "Exception is : "},
        AnswerCase{"AddMoney_Custom 12abc", "The 1st parameter should be Int32", "Exception is : "},
        AnswerCase{"AddMoney_Custom 2147483648", "The 1st parameter should be Int32", "Exception is : "},
        AnswerCase{"AddMoney_Custom -2147483649", "The 1st parameter should be Int32", "Exception is : "},
        AnswerCase{"AddMoney_Custom 2147483647", "Apply Code: [AddMoney_Custom 2147483647] Successful.", ""},
        AnswerCase{"AddDiamond_Custom -2147483648", "Apply Code: [AddDiamond_Custom -2147483648] Successful.", ""},
        AnswerCase{"AddMoney_Custom 50", "Apply Code: [AddMoney_Custom 50] Successful.", ""},
        AnswerCase{"Add_100_Card", "Apply Code: [Add_100_Card] Successful.", ""},
        // Trimmed at both ends; inside, the line keeps its spacing.
        AnswerCase{"   AddCardNum_Custom \t  7  ", "Apply Code: [AddCardNum_Custom \t  7] Successful.", ""},
        AnswerCase{"\xE3\x80\x80" "Add_100_Diamond\xE3\x80\x80", "Apply Code: [Add_100_Diamond] Successful.", ""},
        AnswerCase{"", "", ""},
        AnswerCase{"    ", "", ""}));

TEST_F(CodePageTest, EnterKeepsTheLineAsTypedInHistoryAndClipboardAndEmptiesTheField)
{
    const std::string line = "  AddMoney_Custom   50 ";
    EnterLine(line);
    EXPECT_EQ(page.TypedCodeHistory(), std::vector<std::string>{line});
    // The index rests one past the newest line, so the first step back recalls that line.
    EXPECT_EQ(page.TypedCodeIndex(), 1);
    EXPECT_EQ(Engine::Clipboard::GetText(), line);
    EXPECT_EQ(page.DisplayedCode(), "");
    // The answer quotes the trimmed line, while history and clipboard hold it with its outer
    // spaces.
    EXPECT_EQ(page.InputAnswer(), "Apply Code: [AddMoney_Custom   50] Successful.");
}

TEST_F(CodePageTest, EnterOnAnEmptyFieldAppendsAnEmptyLineAndAnswersNothing)
{
    EnterLine("Add_100_Money");
    const std::string answer = page.InputAnswer();
    PressAndPass(page, "<b>Enter</b>");
    EXPECT_EQ(page.TypedCodeHistory(), (std::vector<std::string>{"Add_100_Money", ""}));
    EXPECT_EQ(page.TypedCodeIndex(), 2);
    EXPECT_EQ(page.InputAnswer(), answer) << "the earlier answer stays";
    EXPECT_EQ(LoggedTexts(LogType::Log).size(), 1u);
    // The first Enter had copied Add_100_Money, so an empty clipboard shows that the empty line
    // was copied over it.
    EXPECT_EQ(Engine::Clipboard::GetText(), "");
}

TEST_F(CodePageTest, AnswerIsDrawnAtItsPlaceInItsStyle)
{
    EnterLine("UID SHOW");
    // The answer arises while the page takes the press; a further pass records it as drawn.
    Pass(page);
    const auto* label = gui().Find("No Such Code");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->kind, GUIItemKind::Label);
    EXPECT_EQ(label->rect, (Engine::Rect{220, 10, 100, 25}));
    // Compares addresses: the label must use the page's own style object, so that a change to that
    // member shows on screen.
    EXPECT_EQ(label->style, &page.m_inputAnswerStyle);
}

TEST_F(CodePageTest, ClearEmptiesFieldAndAnswer)
{
    EnterLine("UID SHOW");
    TypeAndPass(page, "Add");
    PressAndPass(page, "<b>Clear</b>");
    EXPECT_EQ(page.DisplayedCode(), "");
    EXPECT_EQ(page.InputAnswer(), "");
    // Clear does not touch the history: the index still stands after the one entered line.
    EXPECT_EQ(page.TypedCodeIndex(), 1);
}

TEST_F(CodePageTest, HistoryWalksBackThroughEveryLineThenWrapsToTheEnd)
{
    for (const char* line : {"A", "B", "C"}) EnterLine(line);
    ASSERT_EQ(page.TypedCodeHistory(), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(page.TypedCodeIndex(), 3);
    struct Step {
        const char* button;
        const char* field;
        int index;
    };
    // Each step starts from the state the one before left. Back from 3 lowers the index to 2 and
    // shows entry 2, which is C; the last step repeats this after the wrap to 3.
    const Step steps[] = {{"<b><-</b>", "C", 2}, {"<b><-</b>", "B", 1}, {"<b><-</b>", "A", 0},
                          {"<b><-</b>", "A", 3},  // out of range: only k moves, the field keeps A
                          {"<b><-</b>", "C", 2}};
    for (const Step& step : steps) {
        PressAndPass(page, step.button);
        EXPECT_EQ(page.DisplayedCode(), step.field) << step.button << " to k=" << step.index;
        EXPECT_EQ(page.TypedCodeIndex(), step.index);
    }
}

TEST_F(CodePageTest, HistoryForwardFromTheFirstShowsItAndStepsOn)
{
    for (const char* line : {"A", "B", "C"}) EnterLine(line);
    // Three steps back from 3 reach 0, the oldest line.
    for (int i = 0; i < 3; ++i) PressAndPass(page, "<b><-</b>");
    ASSERT_EQ(page.TypedCodeIndex(), 0);
    PressAndPass(page, "<b>-></b>");  // k = 0 is out of range: to the end
    EXPECT_EQ(page.TypedCodeIndex(), 3);
    // Two steps back from the end give index 1, from which forward is in range.
    PressAndPass(page, "<b><-</b>");
    PressAndPass(page, "<b><-</b>");
    ASSERT_EQ(page.TypedCodeIndex(), 1);
    PressAndPass(page, "<b>-></b>");
    EXPECT_EQ(page.DisplayedCode(), "A");
    EXPECT_EQ(page.TypedCodeIndex(), 2);
}

TEST_F(CodePageTest, HistoryButtonsOnAnEmptyHistoryChangeNothing)
{
    PressAndPass(page, "<b><-</b>");
    PressAndPass(page, "<b>-></b>");
    EXPECT_EQ(page.DisplayedCode(), "");
    // With no lines, start and end are both 0, so wrapping to the end leaves the index where it
    // was.
    EXPECT_EQ(page.TypedCodeIndex(), 0);
}

TEST_F(CodePageTest, RecalledLineOpensTheCompletionListInTheNextPass)
{
    EnterLine("Add_100_Card");
    Pass(page);
    // Enter emptied the field, so no list is open. This rules out that the word was already on
    // screen before the recall.
    EXPECT_EQ(gui().Find("<b>Add_100_Card</b>"), nullptr);
    PressAndPass(page, "<b><-</b>");
    Pass(page);
    EXPECT_TRUE(page.CodeListShown());
    EXPECT_EQ(page.MatchedCodes(), std::vector<std::string>{"Add_100_Card"});
    EXPECT_NE(gui().Find("<b>Add_100_Card</b>"), nullptr);
}

// Typed text and the codes it should offer, in the order of the page's code list.
struct CompletionCase {
    const char* typed;
    std::vector<std::string> matches;
};

class CodePageCompletionTest : public CodePageTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CodePageCompletionTest, ListsWordsStartingWithTheTextInAnyCaseOrContainingItExactly)
{
    TypeAndPass(page, GetParam().typed);
    EXPECT_EQ(page.MatchedCodes(), GetParam().matches);
    // The list is drawn from the next pass on, one empty button per match.
    Pass(page);
    const std::size_t drawn = GetParam().matches.empty() ? 0 : GetParam().matches.size();
    std::size_t buttons = 0;
    // The page's own buttons all carry a caption, so counting those without text counts the rows
    // of the list.
    for (const auto* item : gui().FindAll(GUIItemKind::Button))
        if (item->text.empty()) ++buttons;
    EXPECT_EQ(buttons, drawn);
}

// Two rules apply: uid matches the start of UID_SHOW in another case, while Custom is found inside
// three codes with its exact spelling. Neither rule fits custom, which starts no code and occurs
// in none as spelled; 100_d fails for the same reason where 100_D succeeds.
INSTANTIATE_TEST_SUITE_P(Words, CodePageCompletionTest,
                         ::testing::Values(CompletionCase{"uid", {"UID_SHOW"}},
                                           CompletionCase{"Custom", {"AddMoney_Custom", "AddCardNum_Custom", "AddDiamond_Custom"}},
                                           CompletionCase{"custom", {}},
                                           CompletionCase{"add_100", {"Add_100_Money", "Add_100_Card", "Add_100_Diamond"}},
                                           CompletionCase{"100_D", {"Add_100_Diamond"}},
                                           CompletionCase{"100_d", {}},
                                           CompletionCase{"ADDMONEY", {"AddMoney_Custom"}}));

TEST_F(CodePageTest, CompletionListGeometryFollowsTheMatchCount)
{
    TypeAndPass(page, "Custom");
    Pass(page);
    const auto views = gui().FindAll(GUIItemKind::BeginScrollView);
    ASSERT_EQ(views.size(), 2u) << "the page's own and the list's";
    EXPECT_EQ(views[1]->rect, (Engine::Rect{5, 100, 420, 60}));
    const auto* box = gui().Find("<Box>");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect, (Engine::Rect{0, 0, 400, 60}));
    // An item without text is addressed by its kind and its number, counted from 1. Rows are 25
    // high, so the third starts at 2 * 25 = 50.
    const auto* third = gui().Find("<Button>#3");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->rect, (Engine::Rect{0, 50, 400, 25}));
    const auto* word = gui().Find("<b>AddDiamond_Custom</b>");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->rect, (Engine::Rect{5, 50, 200, 25}));
    EXPECT_EQ(word->style, &page.m_codeBackGroundStyle);
    const auto* description = gui().Find("<b>增加自定义的钻石</b>");
    ASSERT_NE(description, nullptr);
    // The word starts at 5 and is 200 wide, so the description follows directly at 205.
    EXPECT_EQ(description->rect, (Engine::Rect{205, 50, 200, 25}));
    EXPECT_EQ(description->style, &page.m_descriptionBackGroundStyle);
}

TEST_F(CodePageTest, PickingACompletionPutsItsWordInTheFieldAndClosesTheList)
{
    TypeAndPass(page, "Custom");
    // The list appears one pass after the text was taken, so its buttons must be drawn before one
    // can be pressed.
    Pass(page);
    PressAndPass(page, "<Button>#2");
    EXPECT_EQ(page.DisplayedCode(), "AddCardNum_Custom");
    EXPECT_FALSE(page.CodeListShown());
    Pass(page);
    EXPECT_EQ(gui().Find("<Box>"), nullptr) << "the list stays closed for the picked word";
    const auto fields = gui().FindAll(GUIItemKind::TextField);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->text, "AddCardNum_Custom");
}

TEST_F(CodePageTest, FieldHoldsAtMostAHundredCharacters)
{
    std::string line;
    for (int i = 0; i < 120; ++i) line += "钱";
    TypeAndPass(page, line);
    // The limit counts characters, not bytes: 钱 takes three bytes in UTF-8, so 100 of the 120
    // typed make 300 bytes.
    EXPECT_EQ(page.DisplayedCode().size(), 100u * 3);
}

TEST_F(CodePageTest, ButtonRowHasItsFourButtonsAtTheirSizes)
{
    struct Expected {
        const char* id;
        float width;
    };
    for (const Expected& e : {Expected{"<b><-</b>", 50}, Expected{"<b>-></b>", 50}, Expected{"<b>Clear</b>", 100}}) {
        const auto* button = gui().Find(e.id);
        ASSERT_NE(button, nullptr) << e.id;
        EXPECT_EQ(button->rect.width, e.width) << e.id;
        EXPECT_EQ(button->rect.height, 30) << e.id;
    }
    // Enter is checked for its height alone; its width is left open here.
    const auto* enter = gui().Find("<b>Enter</b>");
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->rect.height, 30);
}

// ---- Over stand-in commands: what reaches a command, and a command that fails ----

class CodePageOverFakesTest : public CommandPageTest {
protected:
    void SetUp() override
    {
        CommandPageTest::SetUp();
        // These carry just a code mark, with no button or select mark. First and Second share both
        // the word Twice and the priority 1, so their order of adding decides between them.
        fakes.Add("Pair", 2, std::nullopt, std::nullopt, DebuggerCodeDebugAttribute{"Pair", "two numbers", 0})
            .Add("Throws", 0, std::nullopt, std::nullopt, DebuggerCodeDebugAttribute{"Throws", "fails", 0})
            .Add("First", 0, std::nullopt, std::nullopt, DebuggerCodeDebugAttribute{"Twice", "first", 1})
            .Add("Second", 0, std::nullopt, std::nullopt, DebuggerCodeDebugAttribute{"Twice", "second", 1});
        // Built here rather than as a plain member because the table must be complete before the
        // page receives it.
        page = std::make_unique<Debugger::Code>(fakes.Table());
        page->debugger = &host();
        page->OnWindowAwake({});
        Pass(*page);
    }

    void EnterLine(std::string_view line)
    {
        TypeAndPass(*page, line);
        PressAndPass(*page, "<b>Enter</b>");
    }

    // Declared before the page so that it is destroyed after it: the commands in the table write
    // back into this object.
    FakeCommands fakes;
    std::unique_ptr<Debugger::Code> page;
};

TEST_F(CodePageOverFakesTest, ConvertedArgumentsReachTheCommandInOrder)
{
    EnterLine("Pair 3 -4");
    // The recorded text is rebuilt from the converted numbers, so it proves the values and their
    // order, not just the typed words.
    EXPECT_EQ(fakes.Calls(), std::vector<std::string>{"Pair(3,-4)"});
}

TEST_F(CodePageOverFakesTest, FailingArgumentIsNamedByItsOrdinalAndNothingRuns)
{
    EnterLine("Pair 3 x");
    // Converting x fails at index 1, which the answer counts from one as 2nd. All arguments are
    // converted before the command is called, so the valid 3 does not lead to a partial run.
    EXPECT_EQ(page->InputAnswer(), "The 2nd parameter should be Int32");
    EXPECT_TRUE(fakes.Calls().empty());
}

TEST_F(CodePageOverFakesTest, SuccessIsLoggedBeforeTheCommandRuns)
{
    EnterLine("Pair 1 2");
    // The fake writes its own line while running, which makes the order of the two steps visible
    // in the log.
    EXPECT_EQ(LoggedTexts(LogType::Log), (std::vector<std::string>{"Apply Code: [Pair 1 2] Successful.", "ran Pair(1,2)"}));
}

TEST_F(CodePageOverFakesTest, ThrowingCommandBecomesTheAnswerAndThePageGoesOn)
{
    EnterLine("Throws");
    EXPECT_EQ(fakes.Calls(), std::vector<std::string>{"Throws()"});
    EXPECT_EQ(page->InputAnswer(), "Apply Code: [Throws] Failed, Exception is : boom");
    // The success line was logged before the run and stays; the failure then replaces the answer
    // and adds an error line.
    EXPECT_EQ(LoggedTexts(LogType::Log), (std::vector<std::string>{"Apply Code: [Throws] Successful.", "ran Throws()"}));
    EXPECT_EQ(LoggedTexts(LogType::Error), std::vector<std::string>{"Apply Code: [Throws] Failed, Exception is : boom"});
    EnterLine("Pair 5 6");
    // A further command shows that the exception did not leave the page stuck.
    EXPECT_EQ(fakes.Calls().back(), "Pair(5,6)");
}

TEST_F(CodePageOverFakesTest, AWordTwiceRunsTheFirstInNumberOrder)
{
    EnterLine("Twice");
    // A repeated code is no error, and the later command is not run as well.
    EXPECT_EQ(fakes.Calls(), std::vector<std::string>{"First()"});
}

}  // namespace
}  // namespace Quillborne::DebugConsole::Testing
