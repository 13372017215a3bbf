// Text into and out of the protected container.
#include "kernel/utility/SecureStringExtensions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::SecureString;
using Quillborne::Framework::SecureStringExtensions;

TEST(SecureStringExtensions, SetValueReplacesTheTextAndGetValueReadsItBack)
{
    SecureString ss;
    // SetValue returns the pointer it was given, so calls can be chained.
    EXPECT_EQ(SecureStringExtensions::SetValue(&ss, "first secret"), &ss);
    EXPECT_EQ(SecureStringExtensions::GetValue(&ss), "first secret");
    // The new text is shorter than the old one, so any leftover characters would show in the
    // length or the text.
    SecureStringExtensions::SetValue(&ss, "2nd");
    EXPECT_EQ(ss.Length(), 3u);
    EXPECT_EQ(SecureStringExtensions::GetValue(&ss), "2nd");
}

TEST(SecureStringExtensions, TextWithZerosAndHighBytesSurvivesTheRoundTrip)
{
    SecureString ss;
    // The explicit length is needed because construction from a plain literal would stop at the
    // zero byte. The last two bytes are one UTF-8 character, and the container must keep them as
    // they are.
    const std::string text("a\0b\xC3\xA9", 5);
    SecureStringExtensions::SetValue(&ss, text);
    EXPECT_EQ(SecureStringExtensions::GetValue(&ss), text);
}

TEST(SecureStringExtensions, AnEmptyTextClearsTheContainer)
{
    SecureString ss;
    SecureStringExtensions::SetValue(&ss, "old");
    EXPECT_EQ(SecureStringExtensions::SetValue(&ss, ""), &ss);
    EXPECT_EQ(ss.Length(), 0u);
    EXPECT_EQ(SecureStringExtensions::GetValue(&ss), "");
}

TEST(SecureStringExtensions, ANullContainerGivesNullAndTheEmptyText)
{
    // A null container is an accepted input for both calls, not an error.
    EXPECT_EQ(SecureStringExtensions::SetValue(nullptr, "text"), nullptr);
    EXPECT_EQ(SecureStringExtensions::GetValue(nullptr), "");
}

}  // namespace
