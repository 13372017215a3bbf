/*
 * Checks the table of the host's commands, the conversion of their arguments, and the trimming,
 * splitting and joining of text at white space. A command is found by name and its bind converts
 * the arguments; the bind calls here are all meant to throw, so no command runs. ParseInt32 and
 * CommandLine are tested directly, without a page or a world.
 */
#include "debug/commands/DebuggerCommandRegistry.h"

#include "debug/commands/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillborne::DebugConsole::Testing {
namespace {

TEST(DebuggerCommandRegistry, HoldsTheHostsCommandsInDeclarationOrder)
{
    std::vector<std::string_view> names;
    for (const DebuggerCommand& command : DebuggerCommandRegistry::Commands()) names.push_back(command.name);
    // The order matters beyond this test: pages keep it among commands of equal priority.
    EXPECT_EQ(names, (std::vector<std::string_view>{"ShowUID", "AddMoney", "AddCardNum", "AddDiamond", "AddMoneyCustom",
                                                    "AddCardNumCustom", "AddDiamondCustom"}));
}

TEST(DebuggerCommandRegistry, CustomCommandsTakeOneInt32AndCarryOnlyTheCodeMark)
{
    for (const char* name : {"AddMoneyCustom", "AddCardNumCustom", "AddDiamondCustom"}) {
        const DebuggerCommand* command = DebuggerCommandRegistry::Find(name);
        ASSERT_NE(command, nullptr) << name;
        EXPECT_EQ(command->parameterTypes, std::vector<std::string_view>{"Int32"}) << name;
        EXPECT_FALSE(command->button) << name;
        EXPECT_FALSE(command->select) << name;
        ASSERT_TRUE(command->code) << name;
        EXPECT_EQ(command->code->Priority, -1) << name;
    }
}

TEST(DebuggerCommandRegistry, FindsByExactNameOnly)
{
    EXPECT_NE(DebuggerCommandRegistry::Find("ShowUID"), nullptr);
    // Another case, a trailing space, a mere beginning and an empty name all miss. UID_SHOW misses
    // because it is the word typed on the code page, while the command is named ShowUID.
    for (const char* name : {"showuid", "ShowUID ", "Show", "", "Awake", "OnGUI", "UID_SHOW"})
        EXPECT_EQ(DebuggerCommandRegistry::Find(name), nullptr) << '"' << name << '"';
}

TEST(DebuggerCommandRegistry, BindRefusesAWrongArgumentCount)
{
    const DebuggerCommand* command = DebuggerCommandRegistry::Find("AddMoneyCustom");
    ASSERT_NE(command, nullptr);
    // Too few and too many arguments are both refused, before any conversion result could be used.
    EXPECT_THROW(command->bind({}), std::invalid_argument);
    const std::string_view two[] = {"1", "2"};
    EXPECT_THROW(command->bind(two), std::invalid_argument);
}

TEST(DebuggerCommandRegistry, BindReportsTheFailingArgumentWithItsType)
{
    const DebuggerCommand* command = DebuggerCommandRegistry::Find("AddCardNumCustom");
    ASSERT_NE(command, nullptr);
    const std::string_view args[] = {"seven"};
    // Written as try and catch because the exception's contents are checked; FAIL is reached when
    // bind returns normally.
    try {
        command->bind(args);
        FAIL() << "converted";
    } catch (const DebuggerArgumentError& e) {
        // The index counts from zero; the code page turns it into an ordinal such as 1st.
        EXPECT_EQ(e.Index(), 0u);
        EXPECT_EQ(e.TypeName(), "Int32");
        EXPECT_NE(std::string(e.what()).find("seven"), std::string::npos) << e.what();
    }
}

struct Int32Case {
    const char* text;
    bool converts;
    // Not looked at when converts is false; the 0 there is filler.
    std::int32_t value;
};

class ParseInt32Test : public ::testing::TestWithParam<Int32Case> {};

TEST_P(ParseInt32Test, TakesWholeNumbersInRangeOnly)
{
    const Int32Case& c = GetParam();
    if (c.converts) {
        EXPECT_EQ(DebuggerCommandRegistry::ParseInt32(c.text), c.value);
    } else {
        EXPECT_THROW(DebuggerCommandRegistry::ParseInt32(c.text), std::invalid_argument);
    }
}

// The whole text must be one number: 12abc is refused rather than read as 12. One sign is allowed,
// so +7 passes and +-5 does not. The lowest value is written as -2147483647 - 1 because 2147483648
// does not fit an int before the minus is applied.
INSTANTIATE_TEST_SUITE_P(Texts, ParseInt32Test,
                         ::testing::Values(Int32Case{"50", true, 50}, Int32Case{"-7", true, -7}, Int32Case{"+7", true, 7},
                                           Int32Case{"0", true, 0}, Int32Case{"2147483647", true, 2147483647},
                                           Int32Case{"-2147483648", true, -2147483647 - 1},
                                           Int32Case{"2147483648", false, 0}, Int32Case{"-2147483649", false, 0},
                                           Int32Case{"99999999999", false, 0}, Int32Case{"12abc", false, 0},
                                           Int32Case{"abc", false, 0}, Int32Case{"", false, 0}, Int32Case{"+", false, 0},
                                           Int32Case{"-", false, 0}, Int32Case{"+-5", false, 0}, Int32Case{"1.5", false, 0},
                                           Int32Case{"0x10", false, 0}));

TEST(CommandLine, TrimsAndSplitsAtRunsOfAsciiAndUnicodeWhiteSpace)
{
    const std::string ideographic = "\xE3\x80\x80", noBreak = "\xC2\xA0";
    // Kept in a variable because the pieces are views into its characters and must not outlive it.
    // The mixed run before the 2 separates just once, so no empty piece arises.
    const std::string line = " \t" + ideographic + "Pair  1" + noBreak + ideographic + "2\n ";
    EXPECT_EQ(CommandLine::Trim(line), "Pair  1" + noBreak + ideographic + "2");
    EXPECT_EQ(CommandLine::Split(line), (std::vector<std::string_view>{"Pair", "1", "2"}));
    EXPECT_TRUE(CommandLine::Split(" \t ").empty());
    // The bytes of a multi-byte character must not be mistaken for white space.
    EXPECT_EQ(CommandLine::Trim("钱 "), "钱");
}

TEST(CommandLine, JoinsEachRunOfWhiteSpaceIntoOneJoint)
{
    EXPECT_EQ(CommandLine::JoinWhiteSpaceRuns("Add 100  Money", "_"), "Add_100_Money");
    // Nothing is trimmed here: runs at the ends become joints too, and the tab with its newline
    // gives a single one.
    EXPECT_EQ(CommandLine::JoinWhiteSpaceRuns(" a\t\nb ", "_"), "_a_b_");
    EXPECT_EQ(CommandLine::JoinWhiteSpaceRuns("显示 UID", "_"), "显示_UID");
}

}  // namespace
}  // namespace Quillborne::DebugConsole::Testing
