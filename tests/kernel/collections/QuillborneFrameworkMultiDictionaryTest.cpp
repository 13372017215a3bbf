// Behaviour of the multi-dictionary: each key's run and terminal in the shared list, range
// bookkeeping on removal, and node reuse.
#include "kernel/collections/QuillborneFrameworkMultiDictionary.h"

#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Quillborne::Framework {
namespace {

using Quillborne::Testing::ThrownMessage;
using Dictionary = QuillborneFrameworkMultiDictionary<int, std::string>;
using Range = Dictionary::Range;
using Node = Dictionary::Node;
using Strings = std::vector<std::string>;

// The terminal of a run is never visited, so its empty string does not appear in the result.
Strings Values(const Range& range)
{
    Strings values;
    for (const std::string& value : range) values.push_back(value);
    return values;
}

// The whole shared list; terminals read as "".
Strings SharedList(const Dictionary& dictionary)
{
    Strings values;
    for (const std::string& value : dictionary.LinkedList()) values.push_back(value);
    return values;
}

// Nodes in the list plus nodes waiting in its free queue: what the dictionary has ever allocated.
int AllocatedNodes(const Dictionary& dictionary)
{
    // Adding moves nodes from the queue to the list and removing moves them back, so this sum
    // grows only when a node is newly made.
    return dictionary.LinkedList().Count() + dictionary.LinkedList().CachedNodeCount();
}

TEST(QuillborneFrameworkMultiDictionary, AddKeepsEachKeysValuesInOrderJustBeforeItsOwnTerminal)
{
    Dictionary dictionary;
    // The shared list becomes a, "" after the first call and a, "", b, "" after the second. The
    // third puts c before key 1's terminal, not at the end of the list.
    dictionary.Add(1, "a");
    dictionary.Add(2, "b");
    dictionary.Add(1, "c");

    // Count gives the number of keys, here 2, although three values are stored.
    EXPECT_EQ(dictionary.Count(), 2);
    EXPECT_EQ(Values(dictionary[1]), (Strings{"a", "c"}));
    EXPECT_EQ(Values(dictionary[2]), (Strings{"b"}));
    EXPECT_EQ(SharedList(dictionary), (Strings{"a", "c", "", "b", ""}));

    const Range one = dictionary[1];
    const Range two = dictionary[2];
    EXPECT_EQ(one.First(), dictionary.LinkedList().First());
    EXPECT_EQ(one.Terminal()->Previous()->Value, "c");
    // Runs lie directly next to each other, so only the terminal keeps a walk over key 1 from
    // going on into key 2.
    EXPECT_EQ(one.Terminal()->Next(), two.First());
    EXPECT_EQ(two.Terminal(), dictionary.LinkedList().Last());
}

TEST(QuillborneFrameworkMultiDictionary, AddingTheSameValueTwiceKeepsTwoNodes)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");
    dictionary.Add(1, "a");

    // Values of a key are not made unique; each Add makes its own entry, and both share one
    // terminal.
    EXPECT_EQ(dictionary[1].Count(), 2);
    EXPECT_EQ(SharedList(dictionary), (Strings{"a", "a", ""}));
}

TEST(QuillborneFrameworkMultiDictionary, RemovingAKeysFirstValueMovesItsRangeToTheNextValue)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");
    dictionary.Add(1, "c");
    // Kept from before the removal to show that only the start of the range moves; the end stays
    // the same node.
    const Node* terminal = dictionary[1].Terminal();

    EXPECT_TRUE(dictionary.Remove(1, "a"));

    EXPECT_EQ(dictionary.Count(), 1);
    EXPECT_EQ(dictionary[1].First()->Value, "c");
    EXPECT_EQ(dictionary[1].Terminal(), terminal);
    // The stored range must leave the node of a before that node is recycled, or key 1 would start
    // at a node outside its run.
    EXPECT_EQ(SharedList(dictionary), (Strings{"c", ""}));
}

TEST(QuillborneFrameworkMultiDictionary, RemovingAKeysOnlyValueRemovesTheKeyAndItsTerminal)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");
    dictionary.Add(2, "b");

    EXPECT_TRUE(dictionary.Remove(1, "a"));

    EXPECT_EQ(dictionary.Count(), 1);
    EXPECT_FALSE(dictionary.Contains(1));
    EXPECT_EQ(SharedList(dictionary), (Strings{"b", ""}));
    // The value and the terminal are both released. A terminal left behind would be an empty entry
    // in the shared list that belongs to no key.
    EXPECT_EQ(dictionary.LinkedList().CachedNodeCount(), 2);
}

TEST(QuillborneFrameworkMultiDictionary, RemovingALaterValueLeavesTheRangeAlone)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");
    dictionary.Add(1, "b");
    dictionary.Add(1, "c");
    // A range is a copy of two node pointers. Neither end is removed below, so it can still be
    // compared afterwards.
    const Range before = dictionary[1];

    EXPECT_TRUE(dictionary.Remove(1, "c"));

    EXPECT_EQ(dictionary[1].First(), before.First());
    EXPECT_EQ(dictionary[1].Terminal(), before.Terminal());
    EXPECT_EQ(Values(dictionary[1]), (Strings{"a", "b"}));
}

TEST(QuillborneFrameworkMultiDictionary, AValueStoredTwiceIsRemovedOneOccurrenceAtATime)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");
    dictionary.Add(1, "b");
    dictionary.Add(1, "a");

    // The run a, b, a loses its first node, so the range has to move to b. The second removal
    // takes the last node and leaves the start alone; the third finds nothing.
    EXPECT_TRUE(dictionary.Remove(1, "a"));
    EXPECT_EQ(Values(dictionary[1]), (Strings{"b", "a"}));
    EXPECT_TRUE(dictionary.Remove(1, "a"));
    EXPECT_EQ(Values(dictionary[1]), (Strings{"b"}));
    EXPECT_FALSE(dictionary.Remove(1, "a"));
}

TEST(QuillborneFrameworkMultiDictionary, RemoveReportsFalseAndChangesNothingForAnAbsentKeyOrValue)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");
    dictionary.Add(2, "b");

    EXPECT_FALSE(dictionary.Remove(9, "a"));
    // "a" is stored, but under key 1. The search covers only the run of the given key.
    EXPECT_FALSE(dictionary.Remove(2, "a"));
    // The empty value matches no value of the run, and the walk never reaches the terminal.
    EXPECT_FALSE(dictionary.Remove(1, ""));

    EXPECT_EQ(SharedList(dictionary), (Strings{"a", "", "b", ""}));
    EXPECT_EQ(dictionary.LinkedList().CachedNodeCount(), 0);
}

TEST(QuillborneFrameworkMultiDictionary, RemoveAllReturnsTheWholeRunTerminalIncludedToTheFreeQueue)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");
    dictionary.Add(2, "b");
    dictionary.Add(1, "c");
    dictionary.Add(3, "d");

    EXPECT_FALSE(dictionary.RemoveAll(9));
    // The list is a, c, "", b, "", d, "" at this point. The first three nodes go to the queue, and
    // the runs of keys 2 and 3 close up behind them unchanged.
    EXPECT_TRUE(dictionary.RemoveAll(1));

    EXPECT_EQ(dictionary.Count(), 2);
    EXPECT_FALSE(dictionary.Contains(1));
    EXPECT_EQ(SharedList(dictionary), (Strings{"b", "", "d", ""}));
    EXPECT_EQ(dictionary.LinkedList().CachedNodeCount(), 3);
    // The key itself is gone after the first call, so a repeat is the same as an unknown key.
    EXPECT_FALSE(dictionary.RemoveAll(1));
}

TEST(QuillborneFrameworkMultiDictionary, ClearReleasesEveryNodeTerminalsIncluded)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");
    dictionary.Add(1, "b");
    dictionary.Add(2, "c");

    dictionary.Clear();

    EXPECT_EQ(dictionary.Count(), 0);
    EXPECT_EQ(dictionary.LinkedList().Count(), 0);
    // Three values and one terminal for each of the two keys make 5.
    EXPECT_EQ(dictionary.LinkedList().CachedNodeCount(), 5);
    dictionary.Add(3, "d");
    EXPECT_EQ(Values(dictionary[3]), (Strings{"d"}));
    // The new key takes two of the waiting nodes, for its value and its terminal: 2 linked and 3
    // free are still 5.
    EXPECT_EQ(AllocatedNodes(dictionary), 5);
}

TEST(QuillborneFrameworkMultiDictionary, RepeatedSubscribingAndUnsubscribingAllocatesNoNewNodes)
{
    Dictionary dictionary;
    dictionary.Add(1, "keep");
    // "keep" and its terminal use 2 nodes. A round adds x, y and the terminal of key 2, so 5 is
    // the peak. Removing x releases one node and removing y, the only value of its key, releases
    // two, which the next round uses again.
    for (int round = 0; round < 50; ++round) {
        dictionary.Add(1, "x");
        dictionary.Add(2, "y");
        dictionary.Remove(1, "x");
        dictionary.Remove(2, "y");
    }

    EXPECT_EQ(AllocatedNodes(dictionary), 5);
    EXPECT_EQ(SharedList(dictionary), (Strings{"keep", ""}));
}

TEST(QuillborneFrameworkMultiDictionary, LookupsOnAnAbsentKeyAnswerWithoutThrowing)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");

    // Indexing with an unknown key gives an invalid range and does not create the key, unlike
    // std::map; the Contains check below confirms it.
    EXPECT_FALSE(dictionary[5].IsValid());
    EXPECT_EQ(dictionary[5].Count(), 0);
    EXPECT_FALSE(dictionary.Contains(5));
    EXPECT_FALSE(dictionary.Contains(5, "a"));
    EXPECT_FALSE(dictionary.Contains(1, "z"));
    EXPECT_TRUE(dictionary.Contains(1, "a"));
    EXPECT_EQ(dictionary.FindNode(5, "a"), nullptr);
    EXPECT_EQ(dictionary.FindNode(1, "z"), nullptr);

    // Starts as a valid range, so the failed lookup must overwrite it. A caller who ignores the
    // result is not left with the values of another key.
    Range range = dictionary[1];
    EXPECT_FALSE(dictionary.TryGetValue(5, range));
    EXPECT_FALSE(range.IsValid());
    EXPECT_TRUE(dictionary.TryGetValue(1, range));
    EXPECT_EQ(Values(range), (Strings{"a"}));
}

TEST(QuillborneFrameworkMultiDictionary, FindNodeGivesTheFirstNodeOfTheRunHoldingTheValue)
{
    Dictionary dictionary;
    // Key 2 is added first so that its "a" comes earliest in the shared list: a, "", b, a, a, "".
    // A search not limited to key 1's run would return that node.
    dictionary.Add(2, "a");
    dictionary.Add(1, "b");
    dictionary.Add(1, "a");
    dictionary.Add(1, "a");

    Node* node = dictionary.FindNode(1, "a");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node, dictionary[1].First()->Next());
    // The terminal holds an empty string, but it is outside the run and so is not a match.
    EXPECT_EQ(dictionary.FindNode(1, ""), nullptr);
}

TEST(QuillborneFrameworkMultiDictionary, RemovingByNodeTakesExactlyThatNode)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");
    dictionary.Add(1, "a");
    dictionary.Add(2, "b");
    Node* first = dictionary[1].First();
    Node* second = first->Next();

    // Both nodes hold "a", so removal by value would take the first one. Passing the node picks
    // the second and leaves the start of the range alone.
    EXPECT_TRUE(dictionary.Remove(1, second));
    EXPECT_EQ(dictionary[1].First(), first);
    EXPECT_EQ(second->List(), nullptr);
    EXPECT_EQ(SharedList(dictionary), (Strings{"a", "", "b", ""}));

    // This is now the key's only value, so removal by node also has to drop the key and its
    // terminal.
    EXPECT_TRUE(dictionary.Remove(1, first));
    EXPECT_FALSE(dictionary.Contains(1));
    EXPECT_EQ(SharedList(dictionary), (Strings{"b", ""}));
}

TEST(QuillborneFrameworkMultiDictionary, RemovingByNodeRefusesNodesOutsideTheKeysValues)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");
    dictionary.Add(2, "b");
    Node* terminal = dictionary[1].Terminal();
    Node* otherKeys = dictionary[2].First();
    QuillborneFrameworkLinkedList<std::string> elsewhere;
    // It holds the same text as key 1's value, so a comparison by value would wrongly accept it.
    Node* foreign = elsewhere.AddLast("a");

    // Taking the terminal out would leave the run of key 1 without an end, and its walk would
    // continue into key 2.
    EXPECT_FALSE(dictionary.Remove(1, terminal));
    EXPECT_FALSE(dictionary.Remove(1, otherKeys));
    EXPECT_FALSE(dictionary.Remove(1, foreign));
    // Unlike the list, which throws for a node that is not its own, the dictionary answers false,
    // also for null.
    EXPECT_FALSE(dictionary.Remove(1, static_cast<Node*>(nullptr)));
    // The node is linked in the shared list, but the key given with it does not exist.
    EXPECT_FALSE(dictionary.Remove(9, otherKeys));

    EXPECT_EQ(SharedList(dictionary), (Strings{"a", "", "b", ""}));
    EXPECT_EQ(elsewhere.Count(), 1);
}

TEST(QuillborneFrameworkMultiDictionary, EnumerationGivesEveryKeyWithItsRange)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");
    dictionary.Add(2, "b");
    dictionary.Add(1, "c");

    // An ordered map makes the comparison independent of the order in which the dictionary gives
    // its keys.
    std::map<int, Strings> seen;
    for (const auto& [key, range] : dictionary) seen[key] = Values(range);

    EXPECT_EQ(seen, (std::map<int, Strings>{{1, {"a", "c"}}, {2, {"b"}}}));
}

TEST(QuillborneFrameworkMultiDictionary, AddingOrRemovingAKeyWhileEnumeratingThrows)
{
    struct Case {
        const char* name;
        void (*change)(Dictionary&);
    };
    // Each change adds or drops a key. The second case does so because "a" is the only value of
    // key 1, so removing it removes the key as well.
    const std::vector<Case> cases = {
        {"new key", [](Dictionary& d) { d.Add(7, "z"); }},
        {"last value of a key", [](Dictionary& d) { d.Remove(1, "a"); }},
        {"all values of a key", [](Dictionary& d) { d.RemoveAll(2); }},
        {"clear", [](Dictionary& d) { d.Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary dictionary;
        dictionary.Add(1, "a");
        dictionary.Add(2, "b");
        EXPECT_EQ(ThrownMessage([&] {
                      for (const auto& entry : dictionary) {
                          (void)entry;
                          c.change(dictionary);
                      }
                  }),
                  "Collection was modified during enumeration.");
    }
}

TEST(QuillborneFrameworkMultiDictionary, ChangingTheValuesOfAKeptKeyWhileEnumeratingIsAllowed)
{
    Dictionary dictionary;
    dictionary.Add(1, "a");
    dictionary.Add(1, "b");
    dictionary.Add(2, "c");

    for (const auto& [key, range] : dictionary) {
        // The order matters for key 2, which has one value. Adding first keeps its run from
        // becoming empty; removing c first would drop the key and make the loop throw.
        dictionary.Add(key, "new");
        // New values go to the end of the run, so First is still the old first value: a, b, new
        // becomes b, new, and c, new becomes new.
        dictionary.Remove(key, range.First()->Value);
    }

    EXPECT_EQ(Values(dictionary[1]), (Strings{"b", "new"}));
    EXPECT_EQ(Values(dictionary[2]), (Strings{"new"}));
}

}  // namespace
}  // namespace Quillborne::Framework
