// The text helper around formatting: the per-thread builder, type full names and byte-count texts.
#include "kernel/utility/Text.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace Quillborne::Testing::TextNames {
// It sits in a named namespace because its full name is compared as text, and a type in the
// unnamed namespace has no portable spelling.
struct Sample {};
}  // namespace Quillborne::Testing::TextNames

namespace {

using Quillborne::Framework::QuillborneFrameworkException;
using Quillborne::Framework::Utility::FormatArg;
using Quillborne::Framework::Utility::Text;
using Quillborne::Testing::TextNames::Sample;

using Quillborne::Testing::ThrownMessage;

// ---- Builder ----

// Formats while it is itself being formatted, as a ToString() that builds its text does.
struct Nested {
    // The number of further levels. Each level formats the one below it, so Nested{2} runs two
    // Format calls inside the outer one and gives <2:<1:leaf>>.
    int depth = 0;
    std::string ToString() const
    {
        if (depth == 0) return "leaf";
        return Text::Format("<{0}:{1}>", depth, Nested{depth - 1});
    }
};

struct Throwing {
    // The error comes out in the middle of a Format call, after the literal text before the item
    // has been read.
    std::string ToString() const { throw std::runtime_error("boom"); }
};

TEST(TextBuilder, ConsecutiveFormatsReturnIndependentStrings)
{
    const std::string first = Text::Format("first {0}", 1);
    const std::string second = Text::Format("second {0}", 2);
    EXPECT_EQ(first, "first 1");
    EXPECT_EQ(second, "second 2");
}

TEST(TextBuilder, AnArgumentThatFormatsDuringTheCallKeepsTheOuterText)
{
    // The a is already in place when the nested calls begin, and b005 is added after they end. If
    // they shared one buffer without care, the outer text would be lost or mixed with theirs.
    EXPECT_EQ(Text::Format("a{0}b{1:d3}", Nested{2}, 5), "a<2:<1:leaf>>b005");
}

TEST(TextBuilder, AThrowingArgumentLeavesFormattingUsable)
{
    EXPECT_THROW(Text::Format("x{0}", Throwing{}), std::runtime_error);
    // The failed call must leave neither its x nor a busy mark behind. The nested argument checks
    // that inner calls work again too.
    EXPECT_EQ(Text::Format("x{0}y{1}", Nested{1}, 2), "x<1:leaf>y2");
}

TEST(TextBuilder, ATextLongerThanTheBuilderComesBackWhole)
{
    const std::string big(100000, 'q');
    EXPECT_EQ(Text::Format("[{0}]", big), "[" + big + "]");
    // A short text after a very long one shows that nothing of the long one is carried over.
    EXPECT_EQ(Text::Format("{0:d2}", 7), "07");
}

TEST(TextBuilder, AppendFormatAddsToTheCallersBuilder)
{
    std::string builder = "t=";
    Text::AppendFormat(builder, "{0:d2}:{1:d2}", 4, 9);
    EXPECT_EQ(builder, "t=04:09");
}

TEST(TextBuilder, ANullFormatOrArgumentArrayThrows)
{
    const char* none = nullptr;
    // The three calls reach the format check by different overloads: with arguments, without any,
    // and with a ready list.
    EXPECT_EQ(ThrownMessage([&] { Text::Format(none, 1); }), "Format is invalid.");
    EXPECT_EQ(ThrownMessage([&] { Text::Format(none); }), "Format is invalid.");
    EXPECT_EQ(ThrownMessage([&] { Text::Format(none, std::vector<FormatArg>{1}); }), "Format is invalid.");
    // A null array is refused even with a count of 0. It gets its own message rather than the
    // index error, so the array is checked before the format is read.
    EXPECT_EQ(ThrownMessage([] { Text::Format("{0}", static_cast<const FormatArg*>(nullptr), 0); }),
              "Args is invalid.");
}

TEST(TextBuilderThreads, ThreadsFormatAtOnceWithoutMixingTheirTexts)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    // Each thread writes only its own element, so no lock is needed, and the main thread reads
    // them after the joins. A vector of bool would not do, because its elements can share a byte.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &mismatches] {
            for (int i = 0; i < kRounds; ++i) {
                const std::string text = Text::Format("{0}:{1:d4}:{2}:{3:F2}", t, i, Nested{1}, 0.125);
                // The expected text is built without Format, so an error there cannot hide itself.
                // The padding takes the number's length from 4, which holds because kRounds keeps
                // i below 10000. A longer number would make the unsigned subtraction wrap.
                const std::string expected =
                    std::to_string(t) + ":" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i) +
                    ":<1:leaf>:0.13";
                if (text != expected) ++mismatches[static_cast<std::size_t>(t)];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

// Formats from its destructor, which runs at thread exit after the builder's when it was
// constructed first.
struct FormatsWhenDestroyed {
    // It stays null until the test sets it, and the destructor then does nothing.
    std::string* out = nullptr;
    ~FormatsWhenDestroyed()
    {
        if (out != nullptr) *out = Text::Format("{0}-{1:d2}", "exit", 3);
    }
};

TEST(TextBuilderThreads, AThreadLocalDestructorCanFormatAfterTheBuilderIsGone)
{
    std::string result;
    std::thread([&result] {
        thread_local FormatsWhenDestroyed late;
        // The string belongs to the outer thread's stack. It is still alive when the destructor
        // writes to it, because the test waits in join.
        late.out = &result;
        // This first Format on the new thread comes after late exists. Thread-local objects are
        // destroyed in reverse order of construction, so anything created here goes before late
        // does. Moving this line above the declaration would undo the case being tested.
        EXPECT_EQ(Text::Format("{0}", 1), "1");
    }).join();
    // join returns only after the thread's thread-local destructors have run, so the result is
    // complete here.
    EXPECT_EQ(result, "exit-03");
}

// ---- Names ----

TEST(TextFullName, AnEmptyOrNullNameGivesTheFullNameAlone)
{
    // The parts are joined with points where C++ writes double colons. No trailing point may
    // remain when the name is empty or null.
    const std::string full = "Quillborne.Testing.TextNames.Sample";
    EXPECT_EQ(Text::GetFullName<Sample>(), full);
    EXPECT_EQ(Text::GetFullName<Sample>(""), full);
    EXPECT_EQ(Text::GetFullName<Sample>(nullptr), full);
    EXPECT_EQ(Text::GetFullName(&typeid(Sample), ""), full);
    EXPECT_EQ(Text::GetFullName(&typeid(Sample), nullptr), full);
}

TEST(TextFullName, ANameIsAppendedAfterAPoint)
{
    EXPECT_EQ(Text::GetFullName<Sample>("Main"), "Quillborne.Testing.TextNames.Sample.Main");
    EXPECT_EQ(Text::GetFullName(&typeid(Sample), std::string("Main")), "Quillborne.Testing.TextNames.Sample.Main");
    // A built-in type has no namespace, so its plain name comes first.
    EXPECT_EQ(Text::GetFullName<int>("x"), "int.x");
}

TEST(TextFullName, ANullTypeThrows)
{
    // The type is checked even when a usable name is given, so the call never returns the name
    // alone.
    EXPECT_EQ(ThrownMessage([] { Text::GetFullName(nullptr, "Main"); }), "Type is invalid.");
    EXPECT_EQ(ThrownMessage([] { Text::GetFullName(static_cast<const std::type_info*>(nullptr)); }), "Type is invalid.");
}

// ---- Byte lengths ----

TEST(TextByteLength, EachRangeUsesItsUnitWithTwoDecimals)
{
    // The 64-bit type matters because the products below go up to 2^60, far past an int.
    constexpr std::int64_t KB = 1024;
    // The unit is chosen from the byte count before rounding, so 1048575 stays in KB and prints as
    // 1024.00 KB instead of 1.00 MB. Likewise the largest int64 is just under 8 EB and rounds to
    // 8.00. Negative counts stay in plain bytes whatever their size. 1500000 / 1048576 is about
    // 1.4305, which gives 1.43 MB.
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {-5, "-5 B"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808 B"},
        {KB, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"},
        {KB * KB, "1.00 MB"},
        {1500000, "1.43 MB"},
        {123456789, "117.74 MB"},
        {KB * KB * KB, "1.00 GB"},
        {5 * KB * KB * KB, "5.00 GB"},
        {KB * KB * KB * KB, "1.00 TB"},
        {KB * KB * KB * KB * KB, "1.00 PB"},
        {KB * KB * KB * KB * KB * KB, "1.00 EB"},
        {std::numeric_limits<std::int64_t>::max(), "8.00 EB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Text::GetByteLengthString(c.bytes), c.text);
    }
}

}  // namespace
