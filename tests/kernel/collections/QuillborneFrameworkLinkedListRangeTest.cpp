// Behaviour of a run of list nodes: validity, counting, lookup and the removal-tolerant walk.
#include "kernel/collections/QuillborneFrameworkLinkedListRange.h"

#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quillborne::Framework {
namespace {

using Quillborne::Testing::ThrownMessage;
using IntList = QuillborneFrameworkLinkedList<int>;
using IntNode = QuillborneFrameworkLinkedListNode<int>;
using IntRange = QuillborneFrameworkLinkedListRange<int>;

// The loop asks the range for its enumerator, so an invalid range throws here instead of giving an
// empty vector.
std::vector<int> Values(const IntRange& range)
{
    std::vector<int> values;
    for (int value : range) values.push_back(value);
    return values;
}

// Values 1..4 and a terminal (0) after them.
class QuillborneFrameworkLinkedListRangeTest : public ::testing::Test {
protected:
    QuillborneFrameworkLinkedListRangeTest()
    {
        // m_Nodes[i] holds i + 1, so a range from m_Nodes[0] to m_Nodes[2] starts at 1 and ends
        // before 3.
        for (int value : {1, 2, 3, 4}) m_Nodes.push_back(m_List.AddLast(value));
        m_Terminal = m_List.AddLast(0);
    }

    IntList m_List;
    // These pointers do not own anything; the nodes belong to m_List.
    std::vector<IntNode*> m_Nodes;
    IntNode* m_Terminal = nullptr;
};

TEST_F(QuillborneFrameworkLinkedListRangeTest, ConstructingFromAMissingOrRepeatedNodeThrows)
{
    struct Case {
        const char* name;
        IntNode* first;
        IntNode* terminal;
    };
    const std::vector<Case> cases = {
        {"no first", nullptr, m_Terminal},
        {"no terminal", m_Nodes[0], nullptr},
        {"neither", nullptr, nullptr},
        {"first is the terminal", m_Nodes[1], m_Nodes[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThrownMessage([&] { (void)IntRange(c.first, c.terminal); }), "Range is invalid.");
    }
}

TEST_F(QuillborneFrameworkLinkedListRangeTest, TheDefaultRangeIsInvalidAndAnswersLookupsWithoutThrowing)
{
    const IntRange range;

    EXPECT_FALSE(range.IsValid());
    EXPECT_EQ(range.Count(), 0);
    // 0 is what an int node holds when empty, so a range without nodes must not report it as
    // found.
    EXPECT_FALSE(range.Contains(0));
    EXPECT_FALSE(range.Contains(1));
    EXPECT_EQ(ThrownMessage([&] { range.GetEnumerator(); }), "Range is invalid.");
    EXPECT_EQ(ThrownMessage([&] { Values(range); }), "Range is invalid.");
}

TEST_F(QuillborneFrameworkLinkedListRangeTest, CountContainsAndEnumerationStopBeforeTheTerminal)
{
    // The terminal is the first node outside the run, which leaves 1 and 2 inside.
    const IntRange range(m_Nodes[0], m_Nodes[2]);

    EXPECT_TRUE(range.IsValid());
    EXPECT_EQ(range.First(), m_Nodes[0]);
    EXPECT_EQ(range.Terminal(), m_Nodes[2]);
    EXPECT_EQ(range.Count(), 2);
    EXPECT_EQ(Values(range), (std::vector<int>{1, 2}));
    EXPECT_TRUE(range.Contains(2));
    // 3 is in the list, but only as the terminal's value, so the lookup must stop before comparing
    // it.
    EXPECT_FALSE(range.Contains(3));
}

TEST_F(QuillborneFrameworkLinkedListRangeTest, ATerminalThatIsNotAheadEndsTheRunAtTheEndOfTheList)
{
    // The walk starts at 3 and goes forwards, so it never meets the terminal at 1. It stops when
    // the list runs out, and the 0 of m_Terminal counts as an ordinary third value.
    const IntRange range(m_Nodes[2], m_Nodes[0]);

    EXPECT_EQ(range.Count(), 3);
    EXPECT_EQ(Values(range), (std::vector<int>{3, 4, 0}));
    EXPECT_FALSE(range.Contains(1));
}

TEST_F(QuillborneFrameworkLinkedListRangeTest, TheWalkHasMovedPastANodeBeforeItsValueIsUsed)
{
    const IntRange range(m_Nodes[0], m_Terminal);
    std::vector<int> seen;

    for (int value : range) {
        seen.push_back(value);
        // Removing by value takes the first equal node, which is the one just handed out. A
        // released node loses its links, so the walk must already hold the next node or it would
        // stop after 1.
        m_List.Remove(value);
    }

    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(m_List.Count(), 1);
    EXPECT_EQ(m_List.First(), m_Terminal);
}

TEST_F(QuillborneFrameworkLinkedListRangeTest, TheEnumeratorStartsEmptyEndsAtTheTerminalAndResets)
{
    const IntRange range(m_Nodes[1], m_Nodes[3]);
    auto enumerator = range.GetEnumerator();

    EXPECT_EQ(enumerator.Current(), 0);
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), 2);
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), 3);
    EXPECT_FALSE(enumerator.MoveNext());
    // Asking again after the end must stay false and not step past the terminal.
    EXPECT_FALSE(enumerator.MoveNext());

    // Reset goes back to the state before the first node of the range, so the next step gives 2
    // and not the list's own first value, 1.
    enumerator.Reset();
    EXPECT_EQ(enumerator.Current(), 0);
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), 2);
}

TEST_F(QuillborneFrameworkLinkedListRangeTest, ARangeIsAValueThatSeesLaterChangesToItsNodes)
{
    const IntRange range(m_Nodes[0], m_Nodes[2]);
    const IntRange copy = range;
    // The new node goes just before the terminal, which puts it inside the run. The copy holds the
    // same two end nodes and counts by walking, so it gives 3 although it was made when there were
    // 2.
    m_List.AddBefore(m_Nodes[2], 9);

    EXPECT_EQ(Values(copy), (std::vector<int>{1, 2, 9}));
    EXPECT_EQ(copy.Count(), 3);
}

}  // namespace
}  // namespace Quillborne::Framework
