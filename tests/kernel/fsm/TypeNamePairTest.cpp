// The key of the machine table: its text form, equality and hash.
#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/fsm/TypeNamePair.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

using namespace Quillborne::Framework;
using Quillborne::Framework::Fsm::TypeNamePair;

namespace TypeNamePairTests {
// They sit in a named namespace so that their full type names have a fixed text to compare with.
struct Hero {};
struct Villain {};
}  // namespace TypeNamePairTests

using namespace TypeNamePairTests;

TEST(TypeNamePair, TextIsTheFullTypeNameAndTheNameWhenThereIsOne)
{
    struct Case {
        TypeNamePair pair;
        std::string text;
    };
    // An empty name adds nothing, not even a dot, and a name that contains a dot is appended as it
    // is.
    const Case cases[] = {
        {TypeNamePair::Of<Hero>(), "TypeNamePairTests.Hero"},
        {TypeNamePair::Of<Hero>(""), "TypeNamePairTests.Hero"},
        {TypeNamePair::Of<Hero>("Main"), "TypeNamePairTests.Hero.Main"},
        {TypeNamePair(&typeid(Villain), "A.B"), "TypeNamePairTests.Villain.A.B"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.pair.ToString(), c.text);
}

TEST(TypeNamePair, PairsAreEqualOnlyWithTheSameTypeAndTheSameName)
{
    EXPECT_EQ(TypeNamePair::Of<Hero>(), TypeNamePair::Of<Hero>(""));
    // Equal pairs must hash alike, or an unordered container could miss a key it holds.
    EXPECT_EQ(TypeNamePair::Of<Hero>().Hash(), TypeNamePair::Of<Hero>("").Hash());
    EXPECT_FALSE(TypeNamePair::Of<Hero>("a") == TypeNamePair::Of<Hero>("A")) << "names compare ordinally";
    EXPECT_FALSE(TypeNamePair::Of<Hero>("a") == TypeNamePair::Of<Villain>("a"));

    // The keys differ in name alone or in type alone, so a comparison that ignored either part
    // would merge two of them.
    std::unordered_set<TypeNamePair> keys{TypeNamePair::Of<Hero>(), TypeNamePair::Of<Hero>("a"), TypeNamePair::Of<Villain>()};
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_TRUE(keys.contains(TypeNamePair(&typeid(Hero), "a")));
}

TEST(TypeNamePair, ANullTypeIsRefused)
{
    // FAIL leaves the test if the constructor returns. An exception of another type passes this
    // catch and fails the test as well.
    try {
        TypeNamePair pair(nullptr, "x");
        FAIL() << "a pair without a type was made";
    } catch (const QuillborneFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Type is invalid.");
    }
}
