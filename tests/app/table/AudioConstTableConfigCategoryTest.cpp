// The audio constant table: its array by AudioConstType, built as the read ends, whatever the
// number of rows; the name form and its argument error.
#include "app/table/AudioConstTableConfigCategory.h"
#include "tests/app/table/TableReading.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Quillborne::App {
namespace {

using Quillborne::Testing::LogRecorder;
using Testing::PlainTableTexts;
using Testing::ReadCategory;

// Reads a small audio table from text and checks the category's static queries against it. Before
// a read, a query logs an error and gives the caller's default; after it, the array is ready
// without a further call. The queries by name turn the text into an enum member first, and a text
// that names none throws instead of giving a default.
class AudioConstTableConfigCategoryTest : public ::testing::Test {
protected:
    PlainTableTexts plain;
};

TEST_F(AudioConstTableConfigCategoryTest, TheArrayIsBuiltAsTheReadEndsWithAnEntryPerMember)
{
    {
        // This recorder ends with the block, so the error expected here stays out of the empty-log
        // check below.
        LogRecorder log;
        EXPECT_EQ(AudioConstTableConfigCategory::QueryString(AudioConstType::Bgm_1, "none"), "none");
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"Can't find key 0 in AudioConstTableConfig"});
    }
    // Id 2 carries Snd_22, whose index is 21: rows are placed by Key, not by Id or line order.
    auto category = ReadCategory<AudioConstTableConfigCategory>(
        "{\"Id\":1,\"Key\":\"Bgm_1\",\"Value\":\"main.wav\"}\n{\"Id\":2,\"Key\":\"Snd_22\",\"Value\":\"red.wav\"}\n"
        "{\"Id\":3,\"Key\":\"Snd_9\",\"Value\":\"eight.wav\"}\n");
    LogRecorder log;
    EXPECT_EQ(AudioConstTableConfigCategory::ArrayLength(), 22u);
    EXPECT_EQ(AudioConstTableConfigCategory::QueryString(AudioConstType::Bgm_1), "main.wav");
    EXPECT_EQ(AudioConstTableConfigCategory::QueryString(AudioConstType::Snd_22), "red.wav");
    EXPECT_EQ(AudioConstTableConfigCategory::QueryString(AudioConstType::Snd_9), "eight.wav");
    // Snd_2 is index 1, inside the array but without a row: the default comes back and nothing is
    // logged.
    EXPECT_EQ(AudioConstTableConfigCategory::QueryString(AudioConstType::Snd_2, "x"), "x");
    EXPECT_EQ(AudioConstTableConfigCategory::QueryStringFromConstType("Snd_22"), "red.wav");
    EXPECT_EQ(AudioConstTableConfigCategory::QueryStringFromConstType("Snd_3"), "");
    EXPECT_TRUE(log.Errors().empty());
    // The indexes run from 0 to 21, so 22 is the first past the end, and that is logged.
    EXPECT_EQ(AudioConstTableConfigCategory::GetData(22), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Can't find key 22 in AudioConstTableConfig"});

    // Snd_n is n - 1.
    EXPECT_EQ(static_cast<int>(AudioConstType::Bgm_1), 0);
    for (int n = 2; n <= 22; ++n)
        EXPECT_EQ(ParseEnumName<AudioConstType>("Snd_" + std::to_string(n)), static_cast<AudioConstType>(n - 1)) << n;
    // Snd_1 and Snd_23 lie just outside the run of names, and case counts.
    for (const char* name : {"Snd_1", "Snd_23", "bgm_1", "Bgm_2", ""})
        EXPECT_THROW((void)AudioConstTableConfigCategory::QueryStringFromConstType(name), std::invalid_argument) << name;
}

}  // namespace
}  // namespace Quillborne::App
