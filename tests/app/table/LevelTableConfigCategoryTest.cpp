// The level targets: the row's own, the extension from the last level, the int range, the
// default when there is no last level, and a cache that each read starts afresh.
#include "app/table/LevelTableConfigCategory.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "tests/app/table/TableReading.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Quillborne::App {
namespace {

using Quillborne::Testing::LogRecorder;
using Testing::PlainTableTexts;
using Testing::ReadCategory;

// Rows with LevelId as given and Id from 1.
std::string Levels(std::initializer_list<std::pair<int, int>> levelAndTarget)
{
    std::string text;
    // Id counts the rows on its own, so two rows with the same LevelId still differ in Id and only
    // the LevelId clashes. Each row ends in a newline, and an empty list gives an empty text,
    // which reads as a table without rows.
    int id = 0;
    for (const auto& [level, target] : levelAndTarget)
        text += "{\"Id\":" + std::to_string(++id) + ",\"LevelId\":" + std::to_string(level) + ",\"Target\":" +
                std::to_string(target) + "}\n";
    return text;
}

class LevelTableConfigCategoryTest : public ::testing::Test {
protected:
    // Set up before each test body and put back after it, so the unencrypted rows built by Levels
    // can be read as they are.
    PlainTableTexts plain;
};

TEST_F(LevelTableConfigCategoryTest, ALevelInTheTableGivesItsTargetAndOneBeyondExtendsTheLast)
{
    auto category = ReadCategory<LevelTableConfigCategory>(Levels({{1, 100}, {2, 200}, {3, 300}}));
    // A missing level gets the last level's target plus its distance from that level times
    // overTarget. With level 3 at 300, level 8 gives 300 + 5 * 50 = 550. The distance may be
    // negative: level -2 gives 300 - 5 * 50 = 50. A negative overTarget lowers the result: level 5
    // at -100 gives 300 - 200 = 100.
    const struct {
        int levelId, overTarget, target;
    } cases[] = {
        {1, 50, 100}, {3, 50, 300}, {4, 50, 350}, {8, 50, 550}, {0, 50, 150}, {-2, 50, 50}, {5, 0, 300}, {5, -100, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelTableConfigCategory::GetTarget(c.levelId, c.overTarget), c.target) << c.levelId << " " << c.overTarget;
    // GetTargetAdd gives the row's own Target, not its rise over the level before (which would be
    // 100), and answers 1000 for a level without a row, with no extension.
    EXPECT_EQ(LevelTableConfigCategory::GetTargetAdd(2), 200);
    EXPECT_EQ(LevelTableConfigCategory::GetTargetAdd(4), 1000);
    EXPECT_EQ(LevelTableConfigCategory::GetTargetAdd(0), 1000);

    // The last step is uneven on purpose: 55 can only come from row 5 itself, as extending from
    // level 4 would give 40 + 50 = 90.
    auto five = ReadCategory<LevelTableConfigCategory>(Levels({{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 55}}));
    EXPECT_EQ(LevelTableConfigCategory::GetTarget(5, 50), 55);
}

TEST_F(LevelTableConfigCategoryTest, AnExtensionBeyondTheIntRangeIsHeldAtItsEnd)
{
    auto category = ReadCategory<LevelTableConfigCategory>(Levels({{1, 2000000000}}));
    // 2000000000 + 9 * 1000000000 is far above the int range. In the INT_MIN case below even the
    // distance to level 1 does not fit an int, so the sum needs a wider type before it is clamped.
    EXPECT_EQ(LevelTableConfigCategory::GetTarget(10, 1000000000), std::numeric_limits<int>::max());
    EXPECT_EQ(LevelTableConfigCategory::GetTarget(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()),
              std::numeric_limits<int>::max());
    EXPECT_EQ(LevelTableConfigCategory::GetTarget(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
              std::numeric_limits<int>::min());
    EXPECT_EQ(LevelTableConfigCategory::GetTarget(3, 100), 2000000200);
}

TEST_F(LevelTableConfigCategoryTest, WithoutALastLevelTheTargetIsLoggedAndZero)
{
    // The last level is taken as the number of rows, not the highest LevelId. Rows 1, 2 and 5 make
    // it 3, which has no row, so there is nothing to extend from even though level 5 exists.
    const struct {
        const char* what;
        std::string rows;
        std::string error;
    } cases[] = {
        {"an empty table", "", "LevelTableConfig has no level 0 (its last, with 0 levels) to extend to level 4; the target is 0."},
        {"a gap at the end", Levels({{1, 100}, {2, 200}, {5, 500}}),
         "LevelTableConfig has no level 3 (its last, with 3 levels) to extend to level 4; the target is 0."},
    };
    for (const auto& c : cases) {
        auto category = ReadCategory<LevelTableConfigCategory>(c.rows);
        // Created after the read, so the single expected error is the one GetTarget logs.
        LogRecorder log;
        EXPECT_EQ(LevelTableConfigCategory::GetTarget(4, 50), 0) << c.what;
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error}) << c.what;
        EXPECT_EQ(LevelTableConfigCategory::GetTargetAdd(4), 1000) << c.what;
    }
    // Levels in the table still answer for themselves.
    EXPECT_EQ(LevelTableConfigCategory::GetTarget(2, 50), 200);
}

TEST_F(LevelTableConfigCategoryTest, EachReadStartsTheCacheAfreshSoNoRowOfAnEarlierReadIsFound)
{
    auto first = ReadCategory<LevelTableConfigCategory>(Levels({{1, 100}, {2, 200}, {3, 300}, {4, 400}, {5, 500}}));
    // Shows that level 5 was cached, without which the check after the second read would prove
    // nothing. The first category stays alive, so it is the new read that clears the cache.
    ASSERT_EQ(LevelTableConfigCategory::GetTarget(5, 50), 500);

    auto second = ReadCategory<LevelTableConfigCategory>(Levels({{1, 110}, {2, 220}, {3, 330}}));
    EXPECT_EQ(LevelTableConfigCategory::DataCache().size(), 3u);
    EXPECT_EQ(LevelTableConfigCategory::GetTarget(1, 50), 110);
    EXPECT_EQ(LevelTableConfigCategory::GetTarget(5, 50), 430);  // extended from level 3, not the old row
    EXPECT_EQ(LevelTableConfigCategory::GetTargetAdd(4), 1000);
}

TEST_F(LevelTableConfigCategoryTest, ADuplicateLevelIdEndsTheReadWithAnEmptyCache)
{
    try {
        (void)ReadCategory<LevelTableConfigCategory>(Levels({{1, 100}, {2, 200}, {2, 250}}));
        ADD_FAILURE() << "a duplicate LevelId was read";
    } catch (const Framework::QuillborneFrameworkException& e) {
        EXPECT_STREQ(e.what(), "the LevelId 2 is already present");
    }
    // Levels 1 and 2 came before the duplicate, yet neither is kept: a failed read leaves no
    // partial table, and level 1 gets the default 1000 instead of 100.
    EXPECT_TRUE(LevelTableConfigCategory::DataCache().empty());
    EXPECT_EQ(LevelTableConfigCategory::GetTargetAdd(1), 1000);
}

}  // namespace
}  // namespace Quillborne::App
