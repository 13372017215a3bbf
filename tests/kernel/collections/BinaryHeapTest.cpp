// Behaviour of the binary heap: order in both modes, slot bookkeeping on every move, growth steps,
// batch building, and that an element which left the heap can no longer reach anyone's slot.
#include "kernel/collections/BinaryHeap.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillborne::Framework::BinaryHeap {
namespace {

// Drives the heap through its public calls and checks the layout after them. Slots count from 1,
// the children of slot n sit in 2n and 2n + 1, and every element stores its own slot, with 0
// meaning that it is in no heap. The heap holds plain pointers, so the tests own the elements and
// keep them at fixed addresses while a heap uses them. Changing a score moves nothing until a
// rebuild is asked for. Most tests build seeded random items, act, then check the layout or empty
// the heap to read the order.
class Item final : public BinaryHeapElement {
public:
    explicit Item(float score, int id = 0) : BinaryHeapElement(score), id(id) {}
    int id;
};

// Implements the interface directly, with a score it computes.
class Doubled : public IBinaryHeapElement {
public:
    explicit Doubled(float half) : half(half) {}
    float sortScore() const override { return half * 2.0f; }
    void heapIndex(int index) override { m_Index = index; }
    int heapIndex() const override { return m_Index; }
    float half;

private:
    // Written by the heap through the setter above; 0 stands for no slot, because the first
    // element sits in slot 1.
    int m_Index = 0;
};

using Heap = BinaryHeap<Item>;
using Mode = eBinaryHeapSortMode;
using Build = eBinaryHeapBuildMode;

// Reaches the internal steps that no caller needs.
class ExposedHeap : public Heap {
public:
    using Heap::Heap;
    using Heap::ResizeArray;
};

using Quillborne::Testing::ThrownMessage;

// Every element knows its slot and no child beats its parent.
template <typename T>
void ExpectWellFormed(const BinaryHeap<T>& heap)
{
    // Slot n is compared with slot n / 2 in integer division, so slots 4 and 5 both check against
    // slot 2. Equal scores pass in either mode.
    for (int slot = 1; slot <= heap.Count(); ++slot) {
        T* element = heap.GetElement(slot);
        // The assertion leaves this helper before a null element is dereferenced below; the
        // calling test itself goes on.
        ASSERT_NE(element, nullptr) << "slot " << slot;
        EXPECT_EQ(element->heapIndex(), slot);
        if (slot == 1) continue;
        const float parent = heap.GetElement(slot / 2)->sortScore();
        const float child = element->sortScore();
        if (heap.SortMode() == Mode::kMin) {
            EXPECT_LE(parent, child) << "slot " << slot;
        } else {
            EXPECT_GE(parent, child) << "slot " << slot;
        }
    }
    // The slot after the last element must read as null, even where an element was just removed
    // from it.
    EXPECT_EQ(heap.GetElement(heap.Count() + 1), nullptr);
}

// Empties the heap: the loop ends at the null that Pop gives when nothing is left.
std::vector<float> PopScores(Heap& heap)
{
    std::vector<float> scores;
    while (Item* item = heap.Pop()) scores.push_back(item->sortScore());
    return scores;
}

// Empties the heap like PopScores, but by id, which also shows which of several equal scores left
// first.
std::vector<int> PopIds(Heap& heap)
{
    std::vector<int> ids;
    while (Item* item = heap.Pop()) ids.push_back(item->id);
    return ids;
}

// A deque never relocates its elements when it grows at the end, so pointers to them stay valid.
// The seed repeats the same scores within one build, but standard libraries may map the
// generator's numbers differently, so tests should not count on particular scores.
std::deque<Item> RandomItems(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> score(0, 50);  // narrow, so equal scores are common
    std::deque<Item> items;
    for (int i = 0; i < count; ++i) items.emplace_back(static_cast<float>(score(random)), i);
    return items;
}

// The pointers lead into the caller's deque, which must outlive any heap built from them.
std::vector<Item*> Pointers(std::deque<Item>& items)
{
    std::vector<Item*> pointers;
    for (Item& item : items) pointers.push_back(&item);
    return pointers;
}

// ---- Order ----

TEST(BinaryHeap, PopsEveryElementInScoreOrderInEitherMode)
{
    for (Mode mode : {Mode::kMin, Mode::kMax}) {
        // 300 items share 51 possible scores, so ties are certain, and the starting size of 4
        // forces several growth steps on the way.
        std::deque<Item> items = RandomItems(300, 7);
        Heap heap(4, mode);
        for (Item& item : items) {
            heap.Insert(&item);
            ExpectWellFormed(heap);
        }
        std::vector<float> expected;
        for (const Item& item : items) expected.push_back(item.sortScore());
        if (mode == Mode::kMin) {
            std::sort(expected.begin(), expected.end());
        } else {
            // Sorting ascending through reverse iterators leaves the vector in descending order.
            std::sort(expected.rbegin(), expected.rend());
        }
        EXPECT_EQ(PopScores(heap), expected);
        EXPECT_FALSE(heap.HasValue());
    }
}

TEST(BinaryHeap, EqualScoresNeverSwapSoTheEarlierOneStaysAbove)
{
    Item a(5, 1), b(3, 2), c(3, 3), d(7, 4);
    Heap heap(128);
    // b rises past a to slot 1; c, with the same 3, stops below it in slot 3, and d stays under a
    // in slot 4. Popping b brings d to the top, where c is the better child, so the ids leave as
    // 2, 3, 1, 4.
    for (Item* item : {&a, &b, &c, &d}) heap.Insert(item);
    EXPECT_EQ(heap.Top(), &b);
    EXPECT_EQ(heap.GetElement(3), &c);
    EXPECT_EQ(PopIds(heap), (std::vector<int>{2, 3, 1, 4}));
}

TEST(BinaryHeap, TheLeftChildWinsATieOnTheWayDown)
{
    for (Mode mode : {Mode::kMin, Mode::kMax}) {
        // The edge score keeps the first item on top and the last score keeps the fourth at the
        // bottom in either mode. After the pop, bottom is moved to slot 1 and meets two children
        // of score 5, so only the tie rule decides which one rises.
        const float edge = mode == Mode::kMin ? 1.0f : 9.0f;
        const float last = mode == Mode::kMin ? 9.0f : 1.0f;
        Item top(edge, 1), left(5, 2), right(5, 3), bottom(last, 4);
        Heap heap(8, mode);
        for (Item* item : {&top, &left, &right, &bottom}) heap.Insert(item);
        ASSERT_EQ(heap.GetElement(2), &left);
        heap.Pop();
        EXPECT_EQ(heap.Top(), &left);
        EXPECT_EQ(heap.GetElement(3), &right);
    }
}

TEST(BinaryHeap, EmptyHeapAnswersNullEverywhere)
{
    Heap heap(128);
    EXPECT_EQ(heap.Pop(), nullptr);
    EXPECT_EQ(heap.Top(), nullptr);
    EXPECT_FALSE(heap.HasValue());
    EXPECT_EQ(heap.Count(), 0);
    EXPECT_EQ(heap.GetElement(0), nullptr);
    EXPECT_EQ(heap.GetElement(1), nullptr);
    EXPECT_EQ(heap.GetElement(-1), nullptr);
    // With no elements even slot 1 is outside the heap, so both calls must do nothing.
    heap.RebuildAtIndex(1);
    heap.RemoveAt(1);
    EXPECT_EQ(heap.Count(), 0);
}

TEST(BinaryHeap, ElementsOfTheBareInterfaceAreOrderedByTheirOwnScore)
{
    Doubled a(3), b(1), c(2);
    BinaryHeap<Doubled> heap(2, Mode::kMax);
    for (Doubled* element : {&a, &b, &c}) heap.Insert(element);
    ExpectWellFormed(heap);
    EXPECT_EQ(heap.Pop(), &a);
    // The score is now 20, but b keeps its slot until RebuildHeap passes its stored index to the
    // heap.
    b.half = 10;
    b.RebuildHeap(heap);
    EXPECT_EQ(heap.Pop(), &b);
    EXPECT_EQ(heap.Pop(), &c);
}

// ---- Growth ----

struct GrowthCase {
    const char* name;
    int minSize;
    // Clear shrinks the array to ten slots, so the growth steps then start from 10 whatever
    // minSize was.
    bool clearFirst;
    int insertions;
    std::vector<std::pair<int, int>> steps;  // (insertion that grew the array, new size)
};

// The capacity includes the unused slot 0, so a size of 10 holds nine elements and the tenth
// insertion grows it. The expected sizes fit the larger of length + 4 and length * 1.6 rounded: 10
// gives 16, 16 gives 25.6 and so 26, while 1 gives 5 and 5 gives 9 through the + 4.
TEST(BinaryHeap, GrowsGeometricallyOnlyWhenTheLastSlotIsTaken)
{
    const std::vector<GrowthCase> cases = {
        {"timer size", 128, false, 128, {{128, 205}}},
        {"after clear", 128, true, 42, {{10, 16}, {16, 26}, {26, 42}, {42, 67}}},
        {"one slot", 1, false, 5, {{1, 5}, {5, 9}}},
        {"zero counts as one", 0, false, 1, {{1, 5}}},
        {"negative counts as one", -3, false, 1, {{1, 5}}},
    };
    for (const GrowthCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::deque<Item> items = RandomItems(test.insertions, 3);
        Heap heap(test.minSize);
        if (test.clearFirst) heap.Clear();
        std::vector<std::pair<int, int>> steps;
        int capacity = heap.Capacity();
        for (int i = 0; i < test.insertions; ++i) {
            heap.Insert(&items[i]);
            // Records the insertion counted from 1 and, in the same expression, updates the
            // capacity that the next round compares with.
            if (heap.Capacity() != capacity) steps.emplace_back(i + 1, capacity = heap.Capacity());
        }
        EXPECT_EQ(steps, test.steps);
        ExpectWellFormed(heap);
    }
}

TEST(BinaryHeap, GrowthRoundsHalvesToTheEvenNeighbour)
{
    // length * 1.6 in single precision lands exactly on .5 for these lengths.
    const std::vector<std::pair<int, int>> cases = {{1310724, 2097158}, {2621441, 4194306}};
    // The products are 2097158.5 and 4194305.5 as floats. Rounding to even goes down for the first
    // and up for the second, so neither always rounding halves up nor cutting the fraction passes
    // both.
    for (const auto& [length, grown] : cases) {
        ExposedHeap heap(length);
        // Given -1, ResizeArray works out the next size itself; the next test passes an explicit
        // size instead.
        heap.ResizeArray(-1);
        EXPECT_EQ(heap.Capacity(), grown) << "from " << length;
    }
}

TEST(BinaryHeap, RefusesToGrowBeyondTwoToTheThirtySlots)
{
    Item a(1);
    ExposedHeap heap(8);
    heap.Insert(&a);
    EXPECT_EQ(ThrownMessage<QuillborneFrameworkException>([&] { heap.ResizeArray(Heap::kMaxSize + 1); }),
              kSizeTooLargeMessage);
    EXPECT_EQ(heap.Capacity(), 8);
    EXPECT_EQ(heap.Top(), &a);
}

TEST(BinaryHeap, ClearStartsAgainFromTenSlotsAndReleasesEveryElement)
{
    std::deque<Item> items = RandomItems(50, 5);
    Heap heap(256);
    for (Item& item : items) heap.Insert(&item);
    heap.Clear();
    EXPECT_EQ(heap.Capacity(), 10);
    EXPECT_FALSE(heap.HasValue());
    for (const Item& item : items) EXPECT_EQ(item.heapIndex(), 0);
}

// ---- Refused insertions ----

TEST(BinaryHeap, RefusesNullElementsAndLeavesTheHeapAsItWas)
{
    Item a(2), b(1), c(3);
    Heap heap(8);
    heap.Insert(&a);
    EXPECT_EQ(ThrownMessage<std::invalid_argument>([&] { heap.Insert(nullptr); }), kInsertNullMessage);
    for (Build mode : {Build::kN, Build::kNLog}) {
        // The null comes after a valid element, so a heap that placed elements while still
        // checking would leave b behind. The checks below want b without a slot and slot 2 empty.
        const std::vector<Item*> batch = {&b, nullptr, &c};
        EXPECT_EQ(ThrownMessage<std::invalid_argument>([&] { heap.Insert(batch, mode); }), kInsertNullMessage);
        EXPECT_EQ(heap.Count(), 1);
        EXPECT_EQ(heap.Top(), &a);
        EXPECT_EQ(b.heapIndex(), 0);
        EXPECT_EQ(heap.GetElement(2), nullptr);
    }
    ExpectWellFormed(heap);
}

TEST(BinaryHeap, RefusesAnElementItAlreadyHoldsSoNoElementSitsInTwoSlots)
{
    Item a(2), b(1), c(3);
    Heap heap(8);
    heap.Insert(&a);
    heap.Insert(&b);
    EXPECT_EQ(ThrownMessage<QuillborneFrameworkException>([&] { heap.Insert(&a); }), kInsertTwiceMessage);
    // The first batch repeats an element already in the heap, the second repeats one within
    // itself, which a look at the heap's contents before the batch would not reveal.
    const std::vector<std::vector<Item*>> batches = {{&c, &a}, {&c, &c}};
    for (Build mode : {Build::kN, Build::kNLog}) {
        for (const std::vector<Item*>& batch : batches) {
            EXPECT_EQ(ThrownMessage<QuillborneFrameworkException>([&] { heap.Insert(batch, mode); }),
                      kInsertTwiceMessage);
            EXPECT_EQ(heap.Count(), 2);
            EXPECT_EQ(c.heapIndex(), 0);
            ExpectWellFormed(heap);
        }
    }
    // Every item here has id 0, so only the number popped tells anything.
    EXPECT_EQ(PopIds(heap).size(), 2u);
}

// ---- Batches ----

TEST(BinaryHeap, BatchInsertionResizesOnceToTheExactSizeAndRecordsEverySlot)
{
    for (Build mode : {Build::kN, Build::kNLog}) {
        std::deque<Item> items = RandomItems(12, 11);
        std::vector<Item*> pointers = Pointers(items);
        Heap heap(4);
        heap.Insert(pointers[0]);
        heap.Insert(pointers[1]);
        // The first two pointers are left out because they are already in the heap and would have
        // the batch refused. The exact size is 2 + 10 elements plus the unused slot 0, which makes
        // 13.
        heap.Insert(std::span<Item* const>(pointers).subspan(2), mode);
        EXPECT_EQ(heap.Capacity(), 13);
        EXPECT_EQ(heap.Count(), 12);
        ExpectWellFormed(heap);
    }
}

TEST(BinaryHeap, BuildingFromAnArrayTakesOneSlotMoreThanTheArray)
{
    std::deque<Item> items = RandomItems(20, 13);
    Heap heap(Pointers(items), Mode::kMax);
    EXPECT_EQ(heap.Capacity(), 21);
    ExpectWellFormed(heap);
    const std::vector<Item*> none;
    Heap empty(none, Mode::kMin);
    // Only the unused slot 0 exists, so the insertion below has to grow the array before it can
    // store anything.
    EXPECT_EQ(empty.Capacity(), 1);
    Item a(1);
    empty.Insert(&a);
    EXPECT_EQ(empty.Top(), &a);
}

TEST(BinaryHeap, LogBatchLaysOutTheSlotsExactlyAsOneInsertionAfterAnother)
{
    std::deque<Item> batchItems = RandomItems(64, 17);
    // An element can record only one slot, so each heap needs its own items; the same seed gives
    // both sets equal scores and ids, and the ids are what the slots are compared by.
    std::deque<Item> singleItems = RandomItems(64, 17);
    Heap batch(8), single(8);
    Item seed(25, -1), seedCopy(25, -1);
    batch.Insert(&seed);
    single.Insert(&seedCopy);
    batch.Insert(Pointers(batchItems), Build::kNLog);
    for (Item& item : singleItems) single.Insert(&item);
    for (int slot = 1; slot <= single.Count(); ++slot) EXPECT_EQ(batch.GetElement(slot)->id, single.GetElement(slot)->id);
}

// ---- Changing and removing ----

TEST(BinaryHeap, RebuildMovesAChangedElementUpOrDown)
{
    std::deque<Item> items = RandomItems(40, 19);
    Heap heap(8);
    for (Item& item : items) heap.Insert(&item);
    Item& riser = items[5];
    // -1 lies below the random range of 0 to 50, so this item must become the only minimum; 1000
    // later makes it the only maximum.
    riser.SetSortScore(-1);
    heap.RebuildAtIndex(riser.heapIndex());
    ExpectWellFormed(heap);
    EXPECT_EQ(heap.Top(), &riser);

    riser.SetSortScore(1000);
    riser.RebuildHeap(heap);
    ExpectWellFormed(heap);
    EXPECT_EQ(heap.GetElement(riser.heapIndex() * 2), nullptr);  // sank to a leaf
}

TEST(BinaryHeap, SortSwitchesTheOrderAndTheSameModeChangesNothing)
{
    std::deque<Item> items = RandomItems(30, 23);
    Heap heap(8);
    for (Item& item : items) heap.Insert(&item);
    std::vector<Item*> before;
    for (int slot = 1; slot <= heap.Count(); ++slot) before.push_back(heap.GetElement(slot));
    heap.Sort(Mode::kMin);
    // The vector counts from 0 and the slots from 1, hence the shift by one.
    for (int slot = 1; slot <= heap.Count(); ++slot) EXPECT_EQ(heap.GetElement(slot), before[slot - 1]);

    heap.Sort(Mode::kMax);
    ExpectWellFormed(heap);
    const float largest = std::max_element(items.begin(), items.end(), [](const Item& x, const Item& y) {
                              return x.sortScore() < y.sortScore();
                          })->sortScore();
    // Several items may share the largest score, so the score is compared and not the element.
    EXPECT_EQ(heap.Top()->sortScore(), largest);
}

TEST(BinaryHeap, RemoveAtTakesOutExactlyThatSlotAndIgnoresIndexesOutsideTheHeap)
{
    std::deque<Item> items = RandomItems(20, 29);
    Heap heap(8);
    for (Item& item : items) heap.Insert(&item);

    // Slot 20 is the last one, so its removal leaves no gap; removing slot 4 below leaves a gap
    // inside the tree that another element must fill without breaking the order.
    Item* last = heap.GetElement(20);
    heap.RemoveAt(20);
    EXPECT_EQ(heap.Count(), 19);
    EXPECT_EQ(heap.GetElement(20), nullptr);
    EXPECT_EQ(last->heapIndex(), 0);

    Item* middle = heap.GetElement(4);
    heap.RemoveAt(4);
    EXPECT_FALSE(heap.Contains(middle));
    EXPECT_EQ(middle->heapIndex(), 0);
    ExpectWellFormed(heap);

    // 18 elements remain, so 19 is the first index past the end.
    for (int index : {0, -1, 19, 100}) {
        heap.RemoveAt(index);
        EXPECT_EQ(heap.Count(), 18) << index;
    }
    ExpectWellFormed(heap);
}

// ---- Elements that left ----

// Each way out of the heap, applied to `leaver`.
struct LeaveCase {
    const char* name;
    // Pop ignores the leaver, so the test must pass the element that is on top; the lambdas
    // capture nothing and therefore convert to this plain function pointer.
    void (*leave)(Heap& heap, Item& leaver);
};

TEST(BinaryHeap, AnElementThatLeftCannotRemoveAnotherThroughItsOldIndex)
{
    const std::vector<LeaveCase> cases = {
        {"pop", [](Heap& heap, Item&) { heap.Pop(); }},
        {"remove at", [](Heap& heap, Item& leaver) { heap.RemoveAt(leaver.heapIndex()); }},
        {"remove", [](Heap& heap, Item& leaver) { heap.Remove(&leaver); }},
    };
    for (const LeaveCase& test : cases) {
        SCOPED_TRACE(test.name);
        Item top(1, 1), second(2, 2), third(3, 3);
        Heap heap(8);
        for (Item* item : {&top, &second, &third}) heap.Insert(item);

        test.leave(heap, top);
        EXPECT_EQ(top.heapIndex(), 0);
        EXPECT_FALSE(heap.Contains(&top));
        // With its index reset to 0 this call is ignored. A stale 1 would take out second, which
        // has moved up into slot 1.
        heap.RemoveAt(top.heapIndex());
        top.RebuildHeap(heap);
        EXPECT_FALSE(heap.Remove(&top));
        EXPECT_EQ(heap.Count(), 2);
        EXPECT_EQ(PopIds(heap), (std::vector<int>{2, 3}));
    }
}

TEST(BinaryHeap, RemoveRefusesAnElementWhoseIndexPointsAtSomebodyElse)
{
    Item mine(1), theirs(2);
    Heap heap(8), other(8);
    heap.Insert(&mine);
    other.Insert(&theirs);  // both sit in slot 1 of their own heap
    // The index of theirs is 1, a valid slot here too, so Remove has to check that the slot really
    // holds this element.
    EXPECT_FALSE(heap.Remove(&theirs));
    EXPECT_FALSE(heap.Contains(&theirs));
    EXPECT_EQ(heap.Top(), &mine);
    EXPECT_TRUE(heap.Remove(&mine));
    EXPECT_FALSE(heap.HasValue());
}

TEST(BinaryHeap, ACopiedElementIsInNoHeap)
{
    Item original(4, 1);
    Heap heap(8);
    heap.Insert(&original);
    Item copy = original;
    // The copy takes over the score but not the slot: a copied index of 1 would point at the
    // original.
    EXPECT_EQ(copy.heapIndex(), 0);
    EXPECT_FALSE(heap.Contains(&copy));
    heap.Insert(&copy);
    EXPECT_EQ(heap.Count(), 2);
    ExpectWellFormed(heap);
}

TEST(BinaryHeap, MixedOperationsKeepTheHeapWellFormedAndTheTopRight)
{
    std::deque<Item> items = RandomItems(200, 31);
    std::mt19937 random(37);
    Heap heap(1);
    // Ordered by ascending score, so its first entry is what a heap in its default minimum mode
    // must have on top.
    std::multimap<float, Item*> reference;
    // Looks the item up by its current score, then by address among equals, so it must run before
    // the score is changed.
    auto erase = [&](Item* item) {
        auto [from, to] = reference.equal_range(item->sortScore());
        for (auto at = from; at != to; ++at) {
            if (at->second == item) {
                reference.erase(at);
                return;
            }
        }
        ADD_FAILURE() << "not in the reference";
    };
    for (int step = 0; step < 2000; ++step) {
        Item& item = items[random() % items.size()];
        switch (random() % 4) {
        case 0:
            if (!heap.Contains(&item)) {
                heap.Insert(&item);
                reference.emplace(item.sortScore(), &item);
            }
            break;
        case 1:
            if (Item* popped = heap.Pop()) erase(popped);
            break;
        case 2:
            // The reference is updated only for an item the heap holds, while Remove is called
            // either way, so refusing an absent one is exercised too.
            if (heap.Contains(&item)) erase(&item);
            heap.Remove(&item);
            break;
        default:
            if (heap.Contains(&item)) {
                // The order matters: the entry is erased under the old score, the score is
                // changed, and only then is the item entered again and moved in the heap.
                erase(&item);
                item.SetSortScore(static_cast<float>(random() % 50));
                reference.emplace(item.sortScore(), &item);
                item.RebuildHeap(heap);
            }
        }
        ASSERT_EQ(heap.Count(), static_cast<int>(reference.size()));
        if (!reference.empty()) {
            // Only the scores are compared, since the two structures may put different items first
            // among equals.
            ASSERT_EQ(heap.Top()->sortScore(), reference.begin()->first);
        }
    }
    ExpectWellFormed(heap);
}

}  // namespace
}  // namespace Quillborne::Framework::BinaryHeap
