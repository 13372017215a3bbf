// Behaviour of the unordered multimap: per-key value lists, recycling of emptied lists with its
// queue limit, and the answers for absent keys.
#include "kernel/collections/UnOrderMultiMap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Quillborne::Framework {
namespace {

using Map = UnOrderMultiMap<std::string, int>;
using Ints = std::vector<int>;

TEST(UnOrderMultiMap, KeepsEachKeysValuesInInsertionOrderWithDuplicates)
{
    Map map;
    map.Add("a", 1);
    map.Add("b", 9);
    map.Add("a", 2);
    map.Add("a", 1);
    // Count counts keys, not values: four Adds under two keys give 2.
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.GetAll("a"), (Ints{1, 2, 1}));
    EXPECT_EQ(map.GetOne("a"), 1);
    EXPECT_TRUE(map.Contains("a", 2));
    EXPECT_FALSE(map.Contains("b", 2));
    EXPECT_TRUE(map.ContainsKey("b"));
    EXPECT_EQ(map.GetDictionary().size(), 2u);
}

TEST(UnOrderMultiMap, RemovingAValueTakesTheFirstEqualOneOnly)
{
    Map map;
    for (int value : {1, 2, 1}) map.Add("a", value);
    EXPECT_TRUE(map.Remove("a", 1));
    EXPECT_EQ(map.GetAll("a"), (Ints{2, 1}));
    EXPECT_FALSE(map.Remove("a", 7));
    // A key that was never added answers false, like a value the key does not hold.
    EXPECT_FALSE(map.Remove("z", 1));
    EXPECT_EQ(map.GetAll("a"), (Ints{2, 1}));
}

TEST(UnOrderMultiMap, TheLastValueGoneRecyclesTheListForTheNextNewKey)
{
    Map map;
    map.Add("a", 1);
    map.Add("a", 2);
    // A vector keeps its buffer when it is cleared or moved, so this address later shows whether
    // "b" got the same storage.
    const int* buffer = map["a"]->data();
    EXPECT_TRUE(map.Remove("a", 1));
    EXPECT_TRUE(map.Remove("a", 2));
    EXPECT_EQ(map.Count(), 0);
    EXPECT_FALSE(map.ContainsKey("a"));
    EXPECT_EQ(map.RecycledListCount(), 1);

    map.Add("b", 3);
    EXPECT_EQ(map.RecycledListCount(), 0);
    EXPECT_EQ(map["b"]->data(), buffer);
    EXPECT_EQ(map.GetAll("b"), (Ints{3}));
}

TEST(UnOrderMultiMap, NewKeysTakeTheOldestRecycledListFirst)
{
    Map map;
    map.Add("a", 1);
    map.Add("b", 2);
    map["b"]->reserve(64);  // a buffer a fresh one-value list would not get by chance
    const int* older = map["a"]->data();
    const int* newer = map["b"]->data();
    map.Remove("a");
    map.Remove("b");
    map.Add("c", 3);
    map.Add("d", 4);
    EXPECT_EQ(map["c"]->data(), older);
    EXPECT_EQ(map["d"]->data(), newer);
    // The reserved 64 stays with the list through the queue, so emptying a list does not shrink
    // it.
    EXPECT_EQ(map["d"]->capacity(), 64u);
    EXPECT_EQ(map.RecycledListCount(), 0);
}

TEST(UnOrderMultiMap, RemovingAKeyAnswersWhetherItWasThere)
{
    Map map;
    map.Add("a", 1);
    map.Add("a", 2);
    EXPECT_TRUE(map.Remove("a"));
    EXPECT_FALSE(map.Remove("a"));
    EXPECT_EQ(map.Count(), 0);
    // What is queued is the list, not its values: two values under one key give one recycled list.
    EXPECT_EQ(map.RecycledListCount(), 1);
}

TEST(UnOrderMultiMap, TheQueueKeepsAtMostOneHundredAndOneLists)
{
    Map map;
    for (int key = 0; key < 150; ++key) map.Add(std::to_string(key), key);
    for (int key = 0; key < 101; ++key) map.Remove(std::to_string(key));
    EXPECT_EQ(map.RecycledListCount(), 101);
    // The 102nd removal still drops the key, but the full queue does not take its list. Clear then
    // finds 48 keys left (150 - 101 - 1) and must hold to the same limit.
    map.Remove("101");
    EXPECT_EQ(map.RecycledListCount(), 101);
    map.Clear();
    EXPECT_EQ(map.RecycledListCount(), 101);
    EXPECT_EQ(map.Count(), 0);
}

TEST(UnOrderMultiMap, ClearRecyclesEveryList)
{
    Map map;
    for (const char* key : {"a", "b", "c"}) map.Add(key, 1);
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.RecycledListCount(), 3);
    // The new key takes one of the three queued lists. A list recycled with its value still inside
    // would give 1, 4 here.
    map.Add("d", 4);
    EXPECT_EQ(map.GetAll("d"), (Ints{4}));
}

TEST(UnOrderMultiMap, AbsentKeysAnswerEmpty)
{
    Map map;
    EXPECT_TRUE(map.GetAll("x").empty());
    // An absent key gives a value-initialised result, so 0 alone cannot tell it from a stored 0.
    // Contains and ContainsKey can.
    EXPECT_EQ(map.GetOne("x"), 0);
    EXPECT_EQ(map["x"], nullptr);
    EXPECT_FALSE(map.Contains("x", 0));
    EXPECT_FALSE(map.ContainsKey("x"));

    UnOrderMultiMap<int, std::string> names;
    EXPECT_EQ(names.GetOne(1), "");
}

TEST(UnOrderMultiMap, TheIndexerHandsOutTheKeysOwnList)
{
    Map map;
    map.Add("a", 1);
    map["a"]->push_back(5);
    EXPECT_EQ(map.GetAll("a"), (Ints{1, 5}));

    // Emptied by the caller: the key stays, with nothing to give.
    map["a"]->clear();
    EXPECT_TRUE(map.ContainsKey("a"));
    EXPECT_EQ(map.GetOne("a"), 0);
    // No value is found in the emptied list, so this removal neither succeeds nor drops the key.
    // The removal by key below still finds it.
    EXPECT_FALSE(map.Remove("a", 1));
    EXPECT_TRUE(map.Remove("a"));
}

TEST(UnOrderMultiMap, FirstGivesAPairOrFailsOnAnEmptyMap)
{
    Map map;
    try {
        map.First();
        // Without this line a First that returned normally would skip the catch block and the test
        // would pass.
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Sequence contains no elements");
    }
    map.Add("a", 1);
    map.Add("a", 2);
    // One pair stands for the whole key: both values come in its list.
    auto& first = map.First();
    EXPECT_EQ(first.first, "a");
    EXPECT_EQ(first.second, (Ints{1, 2}));
}

}  // namespace
}  // namespace Quillborne::Framework
