// The runtime-permission stand-in: states from the table (denied when unset), requests that
// take the user's answer and are kept, and a new World that starts from nothing.
#include "platform/device/RuntimePermissions.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

using State = PermissionState;

// The tests hold no object of their own. States, answers and recorded requests sit behind static
// calls, so whatever one call sets is seen by the later ones in the same test.
class RuntimePermissionsTest : public EngineTest {};

// The states are set in another order than they are asked for, so the result has to follow the
// question, not the table. The camera is never set and must still get an entry, or the later
// answers would shift.
TEST_F(RuntimePermissionsTest, ChecksAnswerTheTableInTheOrderAskedAndUnsetIsDenied)
{
    RuntimePermissions::SetState("storage", State::ShouldAsk);
    RuntimePermissions::SetState("phone", State::Granted);
    EXPECT_EQ(RuntimePermissions::Check({"phone", "camera", "storage"}),
              (std::vector<State>{State::Granted, State::Denied, State::ShouldAsk}));
    EXPECT_TRUE(RuntimePermissions::Requests().empty()) << "a check asks the user nothing";
}

// An answer that was set replaces the state; without one the state stays as it is. The cases cover
// both, with and without a state to begin with.
TEST_F(RuntimePermissionsTest, ARequestTakesTheAnswerAsTheNewStateAndIsRecorded)
{
    // The two flags decide whether a value is set at all, and the value beside a false flag is
    // unused. In the last case the listed answer, Denied, is never set, so the permission stays
    // Granted.
    const struct {
        const char* name;
        bool hasState;
        State state;
        bool hasAnswer;
        State answer;
        State expected;
    } cases[] = {
        {"should ask, granted by the user", true, State::ShouldAsk, true, State::Granted, State::Granted},
        {"should ask, refused by the user", true, State::ShouldAsk, true, State::Denied, State::Denied},
        {"should ask, no answer set", true, State::ShouldAsk, false, State::Denied, State::ShouldAsk},
        {"unset, no answer set", false, State::Denied, false, State::Denied, State::Denied},
        {"granted, no answer set", true, State::Granted, false, State::Denied, State::Granted},
    };
    for (const auto& c : cases) {
        // The unset case needs an empty table, but the case before it sets ShouldAsk.
        RuntimePermissions::Reset();
        if (c.hasState) RuntimePermissions::SetState("p", c.state);
        if (c.hasAnswer) RuntimePermissions::SetAnswer("p", c.answer);
        EXPECT_EQ(RuntimePermissions::Request({"p"}), std::vector<State>{c.expected}) << c.name;
        // Asking again shows that the result was stored, not just returned.
        EXPECT_EQ(RuntimePermissions::Check({"p"}), std::vector<State>{c.expected}) << c.name << ": the state after";
    }

    // The loop's last request would otherwise be the first entry in the record.
    RuntimePermissions::Reset();
    (void)RuntimePermissions::Request({"a", "b"});
    (void)RuntimePermissions::Request({"b"});
    // The record has one entry for each call, holding all names asked for together, and a name
    // asked for twice is kept twice.
    EXPECT_EQ(RuntimePermissions::Requests(), (std::vector<std::vector<std::string>>{{"a", "b"}, {"b"}}));
}

// Here p is granted by a set state and q by an answered request, so both ways of gaining a state
// must be forgotten once the new World has been made.
TEST_F(RuntimePermissionsTest, ANewWorldStartsWithNoStatesAnswersOrRequests)
{
    RuntimePermissions::SetState("p", State::Granted);
    RuntimePermissions::SetAnswer("q", State::Granted);
    (void)RuntimePermissions::Request({"q"});
    { World next; }
    EXPECT_EQ(RuntimePermissions::Check({"p", "q"}), (std::vector<State>{State::Denied, State::Denied}));
    EXPECT_TRUE(RuntimePermissions::Requests().empty());
}

}  // namespace
}  // namespace Engine
