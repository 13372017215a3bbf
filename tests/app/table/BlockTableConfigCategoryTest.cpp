// The blocks of a theme in the table's line order, a new list every call, and a cache that each
// read starts afresh; the sensor data maps by originName.
#include "app/table/BlockTableConfigCategory.h"
#include "app/table/SensorDataTableConfigCategory.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "tests/app/table/TableReading.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillborne::App {
namespace {

using Quillborne::Testing::LogRecorder;
using Testing::PlainTableTexts;
using Testing::ReadCategory;

// Reads small block and sensor tables from JSON lines and checks the lookups built from them.
// Blocks writes one line per pair of id and theme, in the order given, so a test can tell line
// order from id order. The theme lookup is static and answers from the latest read, even while the
// category of an earlier read is still held; the sensor maps are reached through the category that
// the read returned.
std::string Blocks(std::initializer_list<std::pair<int, int>> idAndTheme)
{
    std::string text;
    for (const auto& [id, theme] : idAndTheme)
        text += "{\"Id\":" + std::to_string(id) + ",\"BlockAssetsName\":\"b" + std::to_string(id) +
                "\",\"BlockFolderName\":\"Block\",\"BoomId\":1,\"BlockTheme\":" + std::to_string(theme) + "}\n";
    return text;
}

class BlockTableConfigCategoryTest : public ::testing::Test {
protected:
    PlainTableTexts plain;
};

TEST_F(BlockTableConfigCategoryTest, TheBlocksOfAThemeComeInLineOrderInANewListEachCall)
{
    // Theme 1 gets the ids 5, 9 and 1, neither rising nor falling, so any sorting by id would show
    // in the result.
    auto category = ReadCategory<BlockTableConfigCategory>(Blocks({{5, 1}, {2, 2}, {9, 1}, {1, 1}, {7, 2}}));
    EXPECT_EQ(BlockTableConfigCategory::GetBlocksByThemeId(1), (std::vector<int>{5, 9, 1}));
    EXPECT_EQ(BlockTableConfigCategory::GetBlocksByThemeId(2), (std::vector<int>{2, 7}));
    // A theme without rows is no error: the list is just empty.
    EXPECT_TRUE(BlockTableConfigCategory::GetBlocksByThemeId(3).empty());

    std::vector<int> taken = BlockTableConfigCategory::GetBlocksByThemeId(1);
    taken.push_back(42);
    EXPECT_EQ(BlockTableConfigCategory::GetBlocksByThemeId(1), (std::vector<int>{5, 9, 1}));
}

TEST_F(BlockTableConfigCategoryTest, EachReadStartsTheCacheAfresh)
{
    auto first = ReadCategory<BlockTableConfigCategory>(Blocks({{1, 1}, {2, 1}, {3, 1}}));
    // Asking between the reads matters: it gives the cache the ids 1, 2 and 3 to hold, which the
    // second read then has to drop.
    ASSERT_EQ(BlockTableConfigCategory::GetBlocksByThemeId(1).size(), 3u);
    auto second = ReadCategory<BlockTableConfigCategory>(Blocks({{4, 1}}));
    EXPECT_EQ(BlockTableConfigCategory::GetBlocksByThemeId(1), std::vector<int>{4});
    // A read that stops at a bad line keeps no row of the earlier read either.
    EXPECT_ANY_THROW((void)ReadCategory<BlockTableConfigCategory>(Blocks({{6, 1}}) + "not json\n"));
    // The good line of id 6 came before the bad one, yet the result is neither {4} nor {6}: a
    // failed read leaves the theme empty.
    EXPECT_TRUE(BlockTableConfigCategory::GetBlocksByThemeId(1).empty());
}

TEST_F(BlockTableConfigCategoryTest, SensorDataRowsAreFoundByOriginNameInThreeMaps)
{
    auto category = ReadCategory<SensorDataTableConfigCategory>(
        "{\"Id\":1,\"originName\":\"Main_Start\",\"module\":1,\"content_id\":101,\"event_name\":\"main_start\"}\n"
        "{\"Id\":2,\"originName\":\"Level_Win\",\"module\":2,\"content_id\":201}\n");
    EXPECT_EQ(category->GetContentID.at("Main_Start"), 101);
    EXPECT_EQ(category->GetModuleID.at("Level_Win"), 2);
    EXPECT_EQ(category->GetNameID.at("Main_Start"), "main_start");
    // The second row has no event_name. Its key is still in the map, with an empty optional, so
    // finding the key does not mean there is a name to use.
    ASSERT_TRUE(category->GetNameID.contains("Level_Win"));
    EXPECT_FALSE(category->GetNameID.at("Level_Win").has_value());

    // The ids differ, so the repeated originName alone stops the read. The catch lets the message
    // be compared, and ADD_FAILURE covers a read that does not throw.
    try {
        (void)ReadCategory<SensorDataTableConfigCategory>(
            "{\"Id\":1,\"originName\":\"Twice\",\"content_id\":1}\n{\"Id\":2,\"originName\":\"Twice\",\"content_id\":2}\n");
        ADD_FAILURE() << "a duplicate originName was read";
    } catch (const Framework::QuillborneFrameworkException& e) {
        EXPECT_STREQ(e.what(), "the originName 'Twice' is already present");
    }

    LogRecorder log;
    // A missing originName does not end the read, unlike a repeated one: the row is logged and
    // counted, but enters no map by name.
    auto unnamed = ReadCategory<SensorDataTableConfigCategory>("{\"Id\":3,\"content_id\":1}\n");
    EXPECT_TRUE(unnamed->GetContentID.empty());
    EXPECT_EQ(unnamed->Count(), 1u);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"SensorDataTableConfig: the row of id 3 has no originName; only its id finds it."});
}

}  // namespace
}  // namespace Quillborne::App
