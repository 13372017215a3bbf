// Behaviour of the node-recycling linked list: placement, recycling order, and misuse.
#include "kernel/collections/QuillborneFrameworkLinkedList.h"

#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework {
namespace {

using Quillborne::Testing::ThrownMessage;
using IntList = QuillborneFrameworkLinkedList<int>;
using IntNode = QuillborneFrameworkLinkedListNode<int>;

// Follows the forward links only; pair it with Backwards to check both directions of the chain.
std::vector<int> Forwards(const IntList& list)
{
    std::vector<int> values;
    for (int value : list) values.push_back(value);
    return values;
}

// Walks the Previous links by hand, so a node linked correctly in one direction only shows up as a
// difference from Forwards.
std::vector<int> Backwards(const IntList& list)
{
    std::vector<int> values;
    for (IntNode* node = list.Last(); node != nullptr; node = node->Previous()) values.push_back(node->Value);
    return values;
}

// Leaves `count` released nodes in the free queue and the list empty.
void WarmFreeQueue(IntList& list, int count)
{
    // Insertions use up free nodes before new ones are made, so the queue ends with exactly
    // `count` nodes only if it held no more than that at the start. The tests call this on a new
    // list.
    for (int i = 0; i < count; ++i) list.AddLast(100 + i);
    list.Clear();
}

TEST(QuillborneFrameworkLinkedList, InsertionsLinkAtTheRequestedPlaceInBothDirections)
{
    IntList list;
    // The list grows as 3, then 1 3, then 1 2 3, then 1 2 3 5. The last node is then 5, so 4 goes
    // in front of it, and Add puts 6 at the end.
    IntNode* three = list.AddLast(3);
    list.AddFirst(1);
    list.AddBefore(three, 2);
    list.AddAfter(three, 5);
    list.AddBefore(list.Last(), 4);
    list.Add(6);

    EXPECT_EQ(Forwards(list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Backwards(list), (std::vector<int>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(list.Count(), 6);
    // The outer links of the end nodes must be null, because walks in both directions use that as
    // their stop.
    EXPECT_EQ(list.First()->Previous(), nullptr);
    EXPECT_EQ(list.Last()->Next(), nullptr);
    EXPECT_EQ(three->List(), &list);
}

TEST(QuillborneFrameworkLinkedList, RemoveFirstAndRemoveLastOnAnEmptyListThrowAndLeaveTheFreeQueueAlone)
{
    struct Case {
        const char* message;
        std::function<void(IntList&)> remove;
    };
    const std::vector<Case> cases = {
        {"First is invalid.", [](IntList& list) { list.RemoveFirst(); }},
        {"Last is invalid.", [](IntList& list) { list.RemoveLast(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        IntList list;
        // Two waiting nodes make a change visible in either direction: a failed removal must
        // neither take a node from the queue nor add one.
        WarmFreeQueue(list, 2);

        EXPECT_EQ(ThrownMessage([&] { c.remove(list); }), c.message);
        EXPECT_EQ(list.CachedNodeCount(), 2);
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST(QuillborneFrameworkLinkedList, RemoveFirstAndRemoveLastTakeTheEndNodes)
{
    IntList list;
    for (int value : {1, 2, 3}) list.Add(value);
    list.RemoveFirst();
    list.RemoveLast();

    EXPECT_EQ(Forwards(list), std::vector<int>{2});
    EXPECT_EQ(list.CachedNodeCount(), 2);
    // With 1 and 3 gone, the single node left has to serve as both ends.
    EXPECT_EQ(list.First(), list.Last());
}

TEST(QuillborneFrameworkLinkedList, ClearReleasesEveryNodeAndTheNextInsertionsReuseThemOldestFirst)
{
    IntList list;
    // The first insertion below takes this one waiting node and the other two are new, so
    // cachedBefore is 0. Clearing must treat recycled and new nodes alike.
    WarmFreeQueue(list, 1);
    std::vector<IntNode*> nodes;
    for (int value : {1, 2, 3}) nodes.push_back(list.AddLast(value));
    const int cachedBefore = list.CachedNodeCount();

    list.Clear();

    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.CachedNodeCount(), cachedBefore + 3);
    // The pointers can still be read after Clear because the list keeps the nodes in its free
    // queue. Each one is detached and its value is back to the default.
    for (IntNode* node : nodes) {
        EXPECT_EQ(node->List(), nullptr);
        EXPECT_EQ(node->Value, 0);
    }

    // Clear walked first to last, so the free queue hands the nodes back in list order.
    std::vector<IntNode*> reused;
    // AddFirst reverses the values but not the order in which nodes leave the queue: 7 gets the
    // node that held 1, 8 the one that held 2, and 9 the one that held 3.
    for (int value : {7, 8, 9}) reused.push_back(list.AddFirst(value));
    EXPECT_EQ(reused, nodes);
    EXPECT_EQ(list.CachedNodeCount(), cachedBefore);
    EXPECT_EQ(Forwards(list), (std::vector<int>{9, 8, 7}));
}

TEST(QuillborneFrameworkLinkedList, ReleasedNodesQueueBehindOlderOnes)
{
    IntList list;
    IntNode* a = list.AddLast(1);
    IntNode* b = list.AddLast(2);
    IntNode* c = list.AddLast(3);
    // The release order c, a, b differs from the list order, so the checks below prove that the
    // queue follows the time of release. Taking the newest node first would give b.
    list.Remove(c);
    list.Remove(a);
    list.Remove(b);

    EXPECT_EQ(list.AddLast(4), c);
    EXPECT_EQ(list.AddLast(5), a);
    EXPECT_EQ(list.AddLast(6), b);
}

TEST(QuillborneFrameworkLinkedList, ClearCachedNodesEmptiesOnlyTheFreeQueue)
{
    IntList list;
    WarmFreeQueue(list, 3);
    // This takes one of the three waiting nodes, so one recycled node is linked and two are free
    // when the queue is emptied.
    list.Add(1);

    list.ClearCachedNodes();

    EXPECT_EQ(list.CachedNodeCount(), 0);
    EXPECT_EQ(Forwards(list), std::vector<int>{1});
    // With no free node left, the insertion has to make a new one.
    list.Add(2);
    EXPECT_EQ(Forwards(list), (std::vector<int>{1, 2}));
}

TEST(QuillborneFrameworkLinkedList, RemoveByValueTakesOnlyTheFirstEqualNode)
{
    IntList list;
    IntNode* first = list.AddLast(1);
    list.AddLast(2);
    IntNode* last = list.AddLast(1);

    // The list is 1, 2, 1, so searching from the front and from the back must give different
    // nodes.
    EXPECT_EQ(list.Find(1), first);
    EXPECT_EQ(list.FindLast(1), last);
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(Forwards(list), (std::vector<int>{2, 1}));
    EXPECT_EQ(first->List(), nullptr);
    EXPECT_FALSE(list.Remove(5));
    // Only the successful removal released a node; the search for 5 left the queue alone.
    EXPECT_EQ(list.CachedNodeCount(), 1);
    EXPECT_TRUE(list.Contains(1));
    EXPECT_FALSE(list.Contains(5));
    EXPECT_EQ(list.Find(5), nullptr);
}

TEST(QuillborneFrameworkLinkedList, EmptyValuesMatchEachOther)
{
    IntList list;
    list.AddLast(1);
    // 0 is also the value a released node is reset to, but in a linked node it can be found and
    // removed like any other value.
    IntNode* empty = list.AddLast(0);

    EXPECT_EQ(list.Find(0), empty);
    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(Forwards(list), std::vector<int>{1});
}

TEST(QuillborneFrameworkLinkedList, CallerOwnedNodesAreLinkedWithoutTouchingTheQueueAndRecycledOnRemoval)
{
    IntList list;
    WarmFreeQueue(list, 1);
    auto owned = std::make_unique<IntNode>(7);
    // Taken before the move, because the unique_ptr is empty once the list accepts the node.
    IntNode* seven = owned.get();

    // The returned pointer is the caller's own node, so the list links it in place and does not
    // copy its value into another one.
    EXPECT_EQ(list.AddLast(std::move(owned)), seven);
    IntNode* five = list.AddFirst(std::make_unique<IntNode>(5));
    list.AddAfter(five, std::make_unique<IntNode>(6));
    list.AddBefore(five, std::make_unique<IntNode>(4));
    EXPECT_EQ(Forwards(list), (std::vector<int>{4, 5, 6, 7}));
    // Four nodes were linked and the one free node is still waiting, since a node brought by the
    // caller needs none from the queue.
    EXPECT_EQ(list.CachedNodeCount(), 1);
    EXPECT_EQ(seven->List(), &list);

    // The list owns the node by now, so removal puts it in the queue beside the first one. That
    // keeps `seven` valid for the checks that follow.
    list.Remove(seven);
    EXPECT_EQ(list.CachedNodeCount(), 2);
    EXPECT_EQ(seven->Value, 0);
    EXPECT_EQ(seven->List(), nullptr);
    EXPECT_EQ(seven->Next(), nullptr);
    EXPECT_EQ(seven->Previous(), nullptr);
}

TEST(QuillborneFrameworkLinkedList, LinkingRelativeToANodeThatIsNotInThisListLosesNoFreeNode)
{
    IntList other;
    IntNode* foreign = other.AddLast(1);
    IntList list;
    WarmFreeQueue(list, 3);
    // The queue goes from 3 to 2 here, to 1 when 2 is added, and back to 2 when that node is
    // released, so `cached` is 2.
    list.Add(3);
    IntNode* released = list.AddLast(2);
    list.Remove(released);
    const int cached = list.CachedNodeCount();

    struct Case {
        const char* name;
        IntNode* reference;
    };
    // The released node once belonged to this list and is still held by it, so only its cleared
    // owner tells it apart from a valid reference.
    const std::array<Case, 3> references = {{
        {"node of another list", foreign},
        {"node in the free queue", released},
        {"no node", nullptr},
    }};
    for (const Case& c : references) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThrownMessage([&] { list.AddBefore(c.reference, 9); }), "Node is invalid.");
        EXPECT_EQ(ThrownMessage([&] { list.AddAfter(c.reference, 9); }), "Node is invalid.");
        // An insertion by value needs a free node. If one were taken before the reference was
        // refused and not given back, this count would drop with each failed call.
        EXPECT_EQ(list.CachedNodeCount(), cached);
        EXPECT_EQ(Forwards(list), std::vector<int>{3});
    }
    EXPECT_EQ(Forwards(other), std::vector<int>{1});
}

TEST(QuillborneFrameworkLinkedList, ARefusedCallerNodeStaysWithTheCaller)
{
    IntList other;
    IntNode* foreign = other.AddLast(1);
    IntList list;
    list.Add(2);
    auto owned = std::make_unique<IntNode>(9);

    // std::move is only a cast, so `owned` keeps its node until the list really takes it. That is
    // why the same pointer can be offered again in the next call.
    EXPECT_EQ(ThrownMessage([&] { list.AddBefore(foreign, std::move(owned)); }), "Node is invalid.");
    EXPECT_EQ(ThrownMessage([&] { list.AddAfter(foreign, std::move(owned)); }), "Node is invalid.");
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->List(), nullptr);
    EXPECT_EQ(Forwards(list), std::vector<int>{2});

    // An empty unique_ptr is refused like a bad reference, and nothing is linked.
    std::unique_ptr<IntNode> none;
    EXPECT_EQ(ThrownMessage([&] { list.AddLast(std::move(none)); }), "Node is invalid.");
    EXPECT_EQ(list.Count(), 1);
}

TEST(QuillborneFrameworkLinkedList, LinkingANodeThatIsAlreadyLinkedThrowsAndLeavesItsListIntact)
{
    IntList other;
    other.AddLast(1);
    IntList list;
    // A second owner of a linked node: the list must neither link nor free it.
    std::unique_ptr<IntNode> alias(other.First());

    EXPECT_EQ(ThrownMessage([&] { list.AddFirst(std::move(alias)); }), "Node is invalid.");
    // Here the refused node does not stay with the caller. `other` already owns it, so if alias
    // still held it, it would be deleted twice at the end of the test.
    EXPECT_EQ(alias, nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Forwards(other), std::vector<int>{1});
    EXPECT_EQ(other.First()->List(), &other);
}

TEST(QuillborneFrameworkLinkedList, RemovingANodeOfAnotherListThrowsAndChangesNeither)
{
    IntList other;
    IntNode* foreign = other.AddLast(1);
    IntList list;
    list.Add(2);

    EXPECT_EQ(ThrownMessage([&] { list.Remove(foreign); }), "Node is invalid.");
    // The cast makes the argument a node pointer, so this is removal by node and not by value.
    EXPECT_EQ(ThrownMessage([&] { list.Remove(static_cast<IntNode*>(nullptr)); }), "Node is invalid.");
    EXPECT_EQ(Forwards(other), std::vector<int>{1});
    EXPECT_EQ(Forwards(list), std::vector<int>{2});
    EXPECT_EQ(list.CachedNodeCount(), 0);
    EXPECT_EQ(other.CachedNodeCount(), 0);
}

TEST(QuillborneFrameworkLinkedList, ChangingTheListWhileEnumeratingItThrows)
{
    IntList list;
    for (int value : {1, 2, 3}) list.Add(value);

    EXPECT_EQ(ThrownMessage([&] {
                  // The first removal goes through and the loop then throws when it moves on,
                  // which is why 2 and 3 remain. The walk over a range allows this same pattern;
                  // the walk over the list does not.
                  for (int value : list) list.Remove(value);
              }),
              "Collection was modified during enumeration.");
    EXPECT_EQ(Forwards(list), (std::vector<int>{2, 3}));
}

TEST(QuillborneFrameworkLinkedList, CopyToWritesTheValuesAtTheIndexAndRefusesABadTarget)
{
    IntList list;
    for (int value : {1, 2, 3}) list.Add(value);

    std::array<int, 5> target{};
    // Three values from index 2 fill slots 2 to 4 exactly; the zeros in front show that earlier
    // slots are not written.
    list.CopyTo(target, 2);
    EXPECT_EQ(target, (std::array<int, 5>{0, 0, 1, 2, 3}));

    struct Case {
        int index;
        const char* message;
    };
    // -1 and 6 lie outside an array of 5. Index 3 lies inside it, but 3 + 3 values need 6 slots,
    // so the message is a different one.
    for (const Case& c : {Case{-1, "Index is invalid."}, Case{6, "Index is invalid."}, Case{3, "Array is too small."}}) {
        SCOPED_TRACE(c.index);
        std::array<int, 5> untouched{};
        EXPECT_EQ(ThrownMessage([&] { list.CopyTo(untouched, c.index); }), c.message);
        // The room is checked before the first write, so a refused copy leaves no partial result.
        EXPECT_EQ(untouched, (std::array<int, 5>{}));
    }
}

TEST(QuillborneFrameworkLinkedList, ValuesWithStateAreResetWhenTheirNodeIsReleased)
{
    QuillborneFrameworkLinkedList<std::string> list;
    // A long string normally holds memory of its own, which a node waiting in the queue should not
    // keep.
    auto* node = list.AddLast(std::string(64, 'x'));
    list.RemoveFirst();

    EXPECT_TRUE(node->Value.empty());
    // The queue holds only this node, so the next insertion must reuse it, with no trace of the
    // old text.
    EXPECT_EQ(list.AddLast("y"), node);
    EXPECT_EQ(node->Value, "y");
}

}  // namespace
}  // namespace Quillborne::Framework
