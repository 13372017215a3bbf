// Callback types: targets called in order, removal by the value added, results of CallBackR.
#include "kernel/utility/CallBack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Quillborne::Framework::CallBack;
using Quillborne::Framework::CallBackR;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Supplies methods to bind as targets. The journal belongs to the test and may be null as long as
// Heard is not called; Size is const so that it can be bound through a const object.
struct Listener {
    std::vector<std::string>* journal;
    std::string tag;
    // With the tag "first", Heard(1, "x") adds "first:1x".
    void Heard(int t, std::string t1) { journal->push_back(tag + ":" + std::to_string(t) + t1); }
    int Twice(int t) { return 2 * t; }
    int Size() const { return static_cast<int>(tag.size()); }
};

TEST(CallBack, TargetsAreCalledInTheOrderTheyWereAdded)
{
    std::vector<std::string> journal;
    Listener first{&journal, "first"};
    Listener second{&journal, "second"};
    CallBack<int, std::string> callback(&first, &Listener::Heard);
    // The braces build a delegate from object and method. It goes behind the target given to the
    // constructor.
    callback += {&second, &Listener::Heard};
    callback += [&journal](int t, std::string t1) { journal.push_back("lambda:" + std::to_string(t) + t1); };
    callback(1, "x");
    EXPECT_THAT(journal, ElementsAre("first:1x", "second:1x", "lambda:1x"));
    EXPECT_EQ(callback.Count(), 3u);
}

TEST(CallBack, RemovingATargetTakesAwayItsLatestAddition)
{
    std::vector<std::string> journal;
    Listener one{&journal, "one"};
    Listener two{&journal, "two"};
    CallBack<int, std::string> callback;
    callback += {&one, &Listener::Heard};
    callback += {&two, &Listener::Heard};
    // The list is now one, two, one. Removing the last match leaves one, two, whereas removing the
    // first match would leave two, one, and the journal tells these apart.
    callback += {&one, &Listener::Heard};
    callback -= {&one, &Listener::Heard};  // a freshly made delegate of the same method is the same target
    callback(2, "");
    EXPECT_THAT(journal, ElementsAre("one:2", "two:2"));
}

TEST(CallBack, AnEmptyCallbackDoesNothingWhenCalled)
{
    CallBack<> callback;
    EXPECT_TRUE(callback == nullptr);
    EXPECT_FALSE(callback);
    // With no result to give, an empty callback can return quietly; CallBackR throws in the same
    // state.
    callback();
    int calls = 0;
    callback = [&calls] { ++calls; };
    EXPECT_TRUE(callback);
    callback.Invoke();
    callback.Clear();
    callback();
    EXPECT_EQ(calls, 1);
}

TEST(CallBack, EveryArityPassesItsArguments)
{
    std::vector<int> got;
    CallBack<int> one = [&](int t) { got.push_back(t); };
    CallBack<int, int> two = [&](int t, int t1) { got.insert(got.end(), {t, t1}); };
    CallBack<int, int, int> three = [&](int t, int t1, int t2) { got.insert(got.end(), {t, t1, t2}); };
    CallBack<int, int, int, int> four = [&](int t, int t1, int t2, int t3) { got.insert(got.end(), {t, t1, t2, t3}); };
    // The numbers run on from call to call, so a dropped or swapped argument would break the
    // sequence.
    one(1);
    two(2, 3);
    three(4, 5, 6);
    four(7, 8, 9, 10);
    EXPECT_THAT(got, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
}

TEST(CallBack, ATargetThatChangesTheCallbackDoesNotDisturbTheCallUnderWay)
{
    std::vector<std::string> journal;
    CallBack<> callback;
    std::function<void()> late = [&journal] { journal.push_back("late"); };
    callback += [&] {
        journal.push_back("first");
        // The call under way keeps to the targets it began with, so "second" still runs and "late"
        // waits for the next call. Those targets must also stay alive until the call ends, since
        // this lambda reads its captures after removing itself.
        callback.Clear();
        callback += late;
    };
    callback += [&journal] { journal.push_back("second"); };
    callback();
    EXPECT_THAT(journal, ElementsAre("first", "second"));
    callback();
    EXPECT_THAT(journal, ElementsAre("first", "second", "late"));
}

TEST(CallBackR, ReturnsTheResultOfTheLastTargetAfterCallingThemAll)
{
    std::vector<int> calls;
    CallBackR<int, int> callback = [&calls](int t) {
        calls.push_back(1);
        return t + 1;
    };
    Listener listener{nullptr, "abc"};
    // For 5 the lambda gives 6, which is dropped, and Twice gives 10, which is returned. Once
    // Twice is removed, the lambda is last again and its 6 comes back.
    callback += {&listener, &Listener::Twice};
    EXPECT_EQ(callback(5), 10);
    EXPECT_THAT(calls, ElementsAre(1));
    callback -= {&listener, &Listener::Twice};
    EXPECT_EQ(callback(5), 6);
}

TEST(CallBackR, ConstMethodsAndEveryArityWork)
{
    const Listener listener{nullptr, "abcd"};
    // The null journal does no harm, as Size reads just the tag: "abcd" gives 4.
    CallBackR<int> none(&listener, &Listener::Size);
    EXPECT_EQ(none(), 4);
    CallBackR<std::string, int, char, bool, double> four = [](int t, char t1, bool t2, double t3) {
        return std::to_string(t) + t1 + (t2 ? "y" : "n") + std::to_string(static_cast<int>(t3));
    };
    // The parts are "1", then c, then "y" for true, then "2" from 2.0 cut to an int.
    EXPECT_EQ(four.Invoke(1, 'c', true, 2.0), "1cy2");
}

TEST(CallBackR, AnEmptyCallbackHasNoResultToGive)
{
    CallBackR<int> callback;
    EXPECT_TRUE(callback == nullptr);
    // A caller that may hold an empty callback has to compare it with nullptr first or be ready
    // for this exception.
    EXPECT_THROW(callback(), Quillborne::Framework::QuillborneFrameworkException);
    callback = [] { return 3; };
    EXPECT_EQ(callback(), 3);
    callback.Clear();
    EXPECT_THROW(callback(), Quillborne::Framework::QuillborneFrameworkException);
}

}  // namespace
