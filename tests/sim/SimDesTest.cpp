#include "sim/SimDes.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillborne::Sim {
namespace {

struct Vector {
    const char* plain;
    const char* field;
};

// The client's encrypted fields under the key "abcdefgh".
constexpr Vector kVectors[] = {
    {"0;0;0", "QzA4N0FEODYwN0NCNjYzNQ=="},
    {"1;1;1", "QTYwNDRERjIyQzY3QjZCOQ=="},
};

TEST(SimDesTest, DecodesAndEncodesTheClientsVectors)
{
    for (const Vector& vector : kVectors) {
        std::string plain, field, why;
        ASSERT_TRUE(DesDecode(vector.field, "abcdefgh", plain, why)) << vector.field << ": " << why;
        EXPECT_EQ(plain, vector.plain);
        ASSERT_TRUE(DesEncode(vector.plain, "abcdefgh", field, why)) << why;
        EXPECT_EQ(field, vector.field);
    }
}

TEST(SimDesTest, RefusesFieldsThatAreNotTheClientsForm)
{
    std::string encoded, why;
    ASSERT_TRUE(DesEncode("110101199003071234", "abcdefgh", encoded, why));
    struct Case {
        std::string field;
        std::string key;
    };
    const Case cases[] = {
        {"", "abcdefgh"},                          // nothing
        {"not base64!", "abcdefgh"},               // not Base64
        {"YWJj", "abcdefgh"},                      // "abc": not whole blocks
        {"YzA4N2FkODYwN2NiNjYzNQ==", "abcdefgh"},  // lower-case hexadecimal
        {encoded, "zyxwvuts"},                     // another key: the padding does not check
        {encoded, "short"},                        // a key that is not 8 bytes
    };
    for (const Case& c : cases) {
        std::string plain;
        why.clear();
        EXPECT_FALSE(DesDecode(c.field, c.key, plain, why)) << c.field;
        EXPECT_FALSE(why.empty()) << c.field;
    }
}

}  // namespace
}  // namespace Quillborne::Sim
