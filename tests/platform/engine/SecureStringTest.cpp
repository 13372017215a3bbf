// The protected text container: contents, copy-out and wiping.
#include "platform/engine/SecureString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace {

using Engine::SecureString;

void Append(SecureString& ss, const std::string& text)
{
    for (char c : text) ss.AppendChar(c);
}

std::string Read(const SecureString& ss)
{
    // Sized to the exact length beforehand, since CopyTo writes into existing space and does not
    // grow the target.
    std::string out(ss.Length(), '\0');
    ss.CopyTo(out);
    return out;
}

bool AllZero(std::span<const char> bytes)
{
    // An empty range also counts as all zero, so callers must check separately that there are
    // bytes to look at.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

TEST(SecureString, KeepsAppendedCharactersThroughGrowth)
{
    SecureString ss;
    EXPECT_EQ(ss.Length(), 0u);
    // At 103 characters in total, appended one by one, the text has to survive any moves to a
    // larger buffer.
    const std::string text(100, 'k');
    Append(ss, text + "end");
    EXPECT_EQ(ss.Length(), 103u);
    EXPECT_EQ(Read(ss), text + "end");
}

TEST(SecureString, ClearingWipesTheWholeBuffer)
{
    SecureString ss;
    Append(ss, "hunter2");
    ASSERT_FALSE(AllZero(ss.RawStorage()));
    ss.Clear();
    EXPECT_EQ(ss.Length(), 0u);
    // Clearing keeps the storage. Without this check, a released buffer would pass the next line
    // without proving any wipe.
    EXPECT_FALSE(ss.RawStorage().empty());
    EXPECT_TRUE(AllZero(ss.RawStorage()));
    Append(ss, "ab");
    EXPECT_EQ(Read(ss), "ab");
}

TEST(SecureString, CopyToAShortBufferThrowsAndWritesNothing)
{
    SecureString ss;
    Append(ss, "secret");
    std::array<char, 3> small{'x', 'x', 'x'};
    EXPECT_THROW(ss.CopyTo(small), std::out_of_range);
    // The length is checked before copying, so not even the three characters that would fit are
    // written.
    EXPECT_EQ(std::string(small.begin(), small.end()), "xxx");
}

TEST(SecureString, CopyToALongerBufferFillsOnlyTheFront)
{
    SecureString ss;
    Append(ss, "abc");
    std::array<char, 5> buffer{'-', '-', '-', '-', '-'};
    // The return value is the number of characters copied, not the size of the target.
    EXPECT_EQ(ss.CopyTo(buffer), 3u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "abc--");
}

TEST(SecureString, ZeroFillWipesTheGivenBytes)
{
    std::array<char, 4> bytes{'a', 'b', 'c', 'd'};
    SecureString::ZeroFill(bytes);
    EXPECT_TRUE(AllZero(bytes));
}

}  // namespace
