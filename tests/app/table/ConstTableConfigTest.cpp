// The constant table: values parsed whatever the locale, the array by ConstType that InitArrays
// builds (and a new read drops), the queries and their defaults, the name forms and their
// argument error, and a duplicate Key that ends the read.
#include "app/table/ConstTableConfigCategory.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "services/json/JsonHelper.h"
#include "tests/app/table/TableReading.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <stdexcept>
#include <string>

namespace Quillborne::App {
namespace {

using Framework::JsonHelper;
using Quillborne::Testing::LogRecorder;
using Testing::KeyValueRows;
using Testing::PlainTableTexts;
using Testing::ReadCategory;

// Checks the constant table from the text of one value up to the static queries. Each row's Value
// is parsed into an integer and a float, and a read maps the rows by Key. InitArrays must then run
// on the category that was read, because the queries go by an array indexed with the enum's
// values. Until it has run, and again after a new read, a query logs an error and gives the
// default. A member without a row gives the default silently, while a text that names no member
// throws.
class ConstTableConfigTest : public ::testing::Test {
protected:
    PlainTableTexts plain;
};

TEST_F(ConstTableConfigTest, ResetParsesTheValueAsAnIntegerAndAsANumberWhateverTheLocale)
{
    // A comma-decimal locale where the machine has one: the parse must not follow it.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // setlocale gives null and changes nothing where a locale is not installed, so the loop stops
    // at the first that works; with none, the cases run in the current locale. The earlier name
    // was copied into a string because these calls may overwrite the buffer it came from.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name) != nullptr) break;

    // The whole text must be a number, and the two parses are separate: "2.5" gives 0 and 2.5, not
    // 2, and "1e3" gives 0 and 1000. A leading plus is accepted; a leading blank, a comma or
    // trailing letters make both 0.
    const struct {
        const char* value;
        int intVal;
        float floatVal;
    } cases[] = {
        {"2.5", 0, 2.5f},
        {"12", 12, 12.0f},
        {"abc", 0, 0.0f},
        {"", 0, 0.0f},
        {"-7", -7, -7.0f},
        {"+3", 3, 3.0f},
        {"0.125", 0, 0.125f},
        {"1e3", 0, 1000.0f},
        {"2,5", 0, 0.0f},
        {"12abc", 0, 0.0f},
        {" 4", 0, 0.0f},
        // Beyond 32 bits an integer reads as 0; the number keeps its value.
        {"2147483647", std::numeric_limits<int>::max(), 2147483647.0f},
        {"2147483648", 0, 2147483648.0f},
        {"-2147483649", 0, -2147483649.0f},
        // Beyond the float range, or not a finite number: 0.
        {"1e39", 0, 0.0f},
        {"inf", 0, 0.0f},
        {"nan", 0, 0.0f},
    };
    for (const auto& c : cases) {
        // The value is put between the quotes unescaped, so a case must not contain a quote or a
        // backslash.
        std::optional<ConstTableConfig> row =
            JsonHelper::FromJson<ConstTableConfig>(std::string(R"({"Id":1,"Key":"K","Value":")") + c.value + "\"}");
        ASSERT_TRUE(row) << c.value;
        // The row comes straight from the JSON without a category, so the test calls Reset itself
        // before it looks at the numbers.
        row->Reset();
        EXPECT_EQ(row->IntVal, c.intVal) << c.value;
        // The comparison is exact, since both sides round to the nearest float: 2147483647 has no
        // float of its own and becomes 2147483648 on either side.
        EXPECT_EQ(row->FloatVal, c.floatVal) << c.value;
        EXPECT_EQ(ConstTableConfig::String2Int(c.value), c.intVal) << c.value;
        EXPECT_EQ(ConstTableConfig::String2Float(c.value), c.floatVal) << c.value;
        EXPECT_EQ(row->StringVal(), c.value);
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(ConstTableConfigTest, ResetRecomputesWhatTheRowsJsonHeldAndAMissingValueReadsAsEmpty)
{
    // The 99 and 9.5 contradict the Value "4" on purpose: were they kept by Reset, the checks
    // would show it.
    auto row = JsonHelper::FromJson<ConstTableConfig>(R"({"Id":1,"Key":"K","Value":"4","IntVal":99,"FloatVal":9.5})");
    ASSERT_TRUE(row);
    row->Reset();
    EXPECT_EQ(row->IntVal, 4);
    EXPECT_EQ(row->FloatVal, 4.0f);

    // Without a Value the optional stays empty and StringVal gives "" in its place. Both numbers
    // become 0, so the 5 from the JSON is not kept either.
    auto bare = JsonHelper::FromJson<ConstTableConfig>(R"({"Id":2,"IntVal":5})");
    ASSERT_TRUE(bare);
    bare->Reset();
    EXPECT_FALSE(bare->Value.has_value());
    EXPECT_EQ(bare->StringVal(), "");
    EXPECT_EQ(bare->IntVal, 0);
    EXPECT_EQ(bare->FloatVal, 0.0f);
}

TEST_F(ConstTableConfigTest, QueriesBeforeInitArraysLogAndGiveTheirDefaults)
{
    // The row is read but not yet in the array, whose length is 0, so even a valid member's index
    // is out of range.
    auto category = ReadCategory<ConstTableConfigCategory>(KeyValueRows({{"Int_OverTarget", "500"}}));
    LogRecorder log;
    EXPECT_EQ(ConstTableConfigCategory::ArrayLength(), 0u);
    EXPECT_EQ(ConstTableConfigCategory::QueryInt(ConstType::Int_OverTarget, 7), 7);
    EXPECT_EQ(ConstTableConfigCategory::QueryFloat(ConstType::Int_OverTarget, 1.5f), 1.5f);
    EXPECT_EQ(ConstTableConfigCategory::QueryString(ConstType::Int_OverTarget, "none"), "none");
    EXPECT_EQ(ConstTableConfigCategory::QueryIntFromConstType("Int_OverTarget"), 0);
    // One line for each of the four queries. The 7 is the index of Int_OverTarget, not the default
    // 7 passed to QueryInt.
    EXPECT_EQ(log.Errors(), std::vector<std::string>(4, "Can't find key 7 in ConstConfig"));

    // The enum given here supplies the names that are matched with the rows' Keys and the values
    // that become the array's indexes.
    category->InitArrays<ConstType>();
    log.Clear();
    EXPECT_EQ(ConstTableConfigCategory::QueryInt(ConstType::Int_OverTarget, 7), 500);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ConstTableConfigTest, TheArrayFindsEachRowByItsKeyAndAMissingRowGivesTheDefaultSilently)
{
    auto category = ReadCategory<ConstTableConfigCategory>(KeyValueRows({{"S_ReplacePropTip", "交换"},
                                                                 {"Float_TipTime", "5.5"},
                                                                 {"Float_RemoveBlockDuration", "0.35"},
                                                                 {"Int_BlocksRow", "9"},
                                                                 {"NotAMember", "1"}}));
    category->InitArrays<ConstType>();
    LogRecorder log;
    // The length follows the enum's 13 members, not the five rows; NotAMember adds no entry.
    EXPECT_EQ(ConstTableConfigCategory::ArrayLength(), 13u);
    EXPECT_EQ(ConstTableConfigCategory::QueryInt(ConstType::Int_BlocksRow, -1), 9);
    EXPECT_EQ(ConstTableConfigCategory::QueryFloat(ConstType::Float_TipTime, -1), 5.5f);
    EXPECT_EQ(ConstTableConfigCategory::QueryFloat(ConstType::Float_RemoveBlockDuration, -1), 0.35f);
    // The row exists, but "0.35" is no integer, so its IntVal of 0 comes back and not the -1. The
    // default is for a missing row, not for a value that does not parse.
    EXPECT_EQ(ConstTableConfigCategory::QueryInt(ConstType::Float_RemoveBlockDuration, -1), 0);
    EXPECT_EQ(ConstTableConfigCategory::QueryString(ConstType::S_ReplacePropTip), "交换");
    // No row of that key: the default, and nothing logged.
    EXPECT_EQ(ConstTableConfigCategory::QueryInt(ConstType::Int_OverTarget, 7), 7);
    EXPECT_EQ(ConstTableConfigCategory::QueryString(ConstType::S_RemovePropTip, "tip"), "tip");
    // Inside the range a null means that the member has no row. It is not logged, whereas the null
    // for an index outside the range is.
    EXPECT_EQ(ConstTableConfigCategory::GetData(static_cast<int>(ConstType::Int_OverTarget)), nullptr);
    EXPECT_TRUE(log.Errors().empty());
    // A key that names no member is found only through the map by Key.
    ASSERT_TRUE(category->DataCache().contains("NotAMember"));
    EXPECT_EQ(category->DataCache().at("NotAMember")->IntVal, 1);

    // 13 is the first index past the end. Negative ones are refused as well, down to the smallest
    // int, and appear with their sign in the message.
    for (int index : {13, -1, std::numeric_limits<int>::min()}) {
        log.Clear();
        EXPECT_EQ(ConstTableConfigCategory::GetData(index), nullptr);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"Can't find key " + std::to_string(index) + " in ConstConfig"});
    }
}

TEST_F(ConstTableConfigTest, NameFormsParseExactMemberNamesAndRefuseOthersWithoutLogging)
{
    auto category = ReadCategory<ConstTableConfigCategory>(
        KeyValueRows({{"Int_OverTarget", "500"}, {"Float_TipTime", "2.5"}, {"S_RemovePropTip", "移除"}}));
    category->InitArrays<ConstType>();
    EXPECT_EQ(ConstTableConfigCategory::QueryIntFromConstType("Int_OverTarget"), 500);
    EXPECT_EQ(ConstTableConfigCategory::QueryFloatFormConstType("Float_TipTime"), 2.5f);
    EXPECT_EQ(ConstTableConfigCategory::QueryStringFromConstType("S_RemovePropTip"), "移除");
    // Known members without a row: the name forms give "" here and 0 below, and do not throw.
    EXPECT_EQ(ConstTableConfigCategory::QueryStringFromConstType("S_ReplacePropTip"), "");
    EXPECT_EQ(ConstTableConfigCategory::QueryIntFromConstType("Int_BlockCol"), 0);

    // Every member's name gives its value.
    const auto& names = EnumNames<ConstType>::Names;
    // The names stand in the order of the enum's values, so the name at position i must parse to
    // the member of value i.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ConstTableConfigCategory::QueryConstTypeFromStringEnum(names[i]), static_cast<ConstType>(i)) << names[i];
    EXPECT_EQ(ConstTableConfigCategory::QueryConstTypeFromStringEnum("S_ReplacePropTip"), ConstType::S_ReplacePropTip);
    // The array and the error messages go by these numbers; a member inserted ahead of
    // Float_TipTime would move it from 4.
    EXPECT_EQ(static_cast<int>(ConstType::Float_TipTime), 4);

    LogRecorder log;
    // Wrong case, a trailing blank, empty text, a mere prefix and an unknown word are all refused.
    // So is "7": it is the number of Int_OverTarget, but not its name.
    for (const char* name : {"int_OverTarget", "Int_OverTarget ", "", "Int_Over", "NotAMember", "7"}) {
        EXPECT_THROW((void)ConstTableConfigCategory::QueryIntFromConstType(name), std::invalid_argument) << name;
        EXPECT_THROW((void)ConstTableConfigCategory::QueryFloatFormConstType(name), std::invalid_argument) << name;
        EXPECT_THROW((void)ConstTableConfigCategory::QueryStringFromConstType(name), std::invalid_argument) << name;
        EXPECT_THROW((void)ConstTableConfigCategory::QueryConstTypeFromStringEnum(name), std::invalid_argument) << name;
    }
    try {
        (void)ConstTableConfigCategory::QueryIntFromConstType("Nope");
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Requested value 'Nope' was not found in Quillborne.App.ConstType.");
    }
    // The exception is the only report of a wrong name; an index out of range is logged instead.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ConstTableConfigTest, ANewReadDropsTheArrayOfTheOldRows)
{
    auto first = ReadCategory<ConstTableConfigCategory>(KeyValueRows({{"Int_OverTarget", "500"}}));
    first->InitArrays<ConstType>();
    // Shows that the first array was in use, so that the 0 after the second read can only mean it
    // was dropped.
    ASSERT_EQ(ConstTableConfigCategory::QueryInt(ConstType::Int_OverTarget, 0), 500);

    auto second = ReadCategory<ConstTableConfigCategory>(KeyValueRows({{"Int_OverTarget", "600"}}));
    LogRecorder log;
    // The first category is still held and its row says 500, yet the query gives the default, and
    // the 600 is not found until InitArrays runs on the second.
    EXPECT_EQ(ConstTableConfigCategory::QueryInt(ConstType::Int_OverTarget, 0), 0);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Can't find key 7 in ConstConfig"});
    second->InitArrays<ConstType>();
    EXPECT_EQ(ConstTableConfigCategory::QueryInt(ConstType::Int_OverTarget, 0), 600);
    // The array keeps its rows alive after the category that read them is gone.
    second.reset();
    // With this one gone too, no category is left that could keep the row of 600 alive.
    first.reset();
    EXPECT_EQ(ConstTableConfigCategory::QueryInt(ConstType::Int_OverTarget, 0), 600);
}

TEST_F(ConstTableConfigTest, ADuplicateKeyEndsTheReadAndARowWithoutKeyIsLoggedAndLeftOut)
{
    // The third row repeats the first one's Key. The read neither keeps the 1 nor replaces it with
    // the 3, but throws and names the Key.
    try {
        (void)ReadCategory<ConstTableConfigCategory>(KeyValueRows({{"Int_OverTarget", "1"}, {"Int_BlockCol", "2"}, {"Int_OverTarget", "3"}}));
        ADD_FAILURE() << "a duplicate Key was read";
    } catch (const Framework::QuillborneFrameworkException& e) {
        EXPECT_STREQ(e.what(), "the Key 'Int_OverTarget' is already present");
    }

    LogRecorder log;
    // The row without a Key comes first, so the test also shows that the read goes on after it:
    // Count takes in both rows, the map by Key only the second.
    auto category = ReadCategory<ConstTableConfigCategory>("{\"Id\":1,\"Value\":\"5\"}\n{\"Id\":2,\"Key\":\"Int_BlockCol\",\"Value\":\"8\"}\n");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"ConstTableConfig: the row of id 1 has no Key; only its id finds it."});
    EXPECT_EQ(category->DataCache().size(), 1u);
    EXPECT_EQ(category->Count(), 2u);
    category->InitArrays<ConstType>();
    // The row without a Key does not disturb InitArrays; the other still lands at its member's
    // index.
    EXPECT_EQ(ConstTableConfigCategory::QueryInt(ConstType::Int_BlockCol, 0), 8);
}

}  // namespace
}  // namespace Quillborne::App
