#include "services/records/FileBasedPrefsSaveFileModel.h"

#include "services/json/JsonHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillborne::Framework {
namespace {

std::string Key(int i) { return std::string("k").append(std::to_string(i)); }

TEST(FileBasedPrefsSaveFileModelTest, DeletingFromTheMiddleKeepsEveryOtherKeyAndTheOrder)
{
    FileBasedPrefsSaveFileModel model;
    for (int i = 0; i < 1000; ++i) model.UpdateOrAddData(Key(i), i);
    for (int i = 0; i < 1000; i += 3) model.DeleteInt(Key(i));
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(model.HasKeyFor<int>(Key(i)), i % 3 != 0) << i;
        EXPECT_EQ(model.GetValueFromKey(Key(i), -1), i % 3 != 0 ? i : -1) << i;
    }
    ASSERT_EQ(model.IntData().size(), 666u);
    EXPECT_EQ(model.IntData()[0].Key, "k1");
    EXPECT_EQ(model.IntData()[1].Key, "k2");
    EXPECT_EQ(model.IntData()[2].Key, "k4");
    // A deleted key comes back as a new entry at the end.
    model.UpdateOrAddData(Key(0), 5);
    EXPECT_EQ(model.IntData().back().Key, "k0");
    EXPECT_EQ(model.GetValueFromKey(Key(0), -1), 5);
}

TEST(FileBasedPrefsSaveFileModelTest, AKeyAddedTwiceAsNewIsListedTwiceAndTheFirstEntryAnswers)
{
    FileBasedPrefsSaveFileModel model;
    model.SetValueForNewKey("a", 1);
    model.SetValueForNewKey("a", 2);
    ASSERT_EQ(model.IntData().size(), 2u);
    EXPECT_EQ(model.GetValueFromKey("a", 0), 1);
    model.UpdateOrAddData("a", 3);
    EXPECT_EQ(model.IntData()[0].Value, 3);
    EXPECT_EQ(model.IntData()[1].Value, 2);
}

TEST(FileBasedPrefsSaveFileModelTest, AFileThatHoldsAKeyTwiceKeepsItsFirstEntry)
{
    const auto model = JsonHelper::FromJson<FileBasedPrefsSaveFileModel>(
        R"({"StringData":[],"IntData":[{"Key":"a","Value":1},{"Key":"b","Value":2},{"Key":"a","Value":3}],"FloatData":[],"BoolData":[]})");
    ASSERT_TRUE(model.has_value());
    ASSERT_EQ(model->IntData().size(), 2u);
    EXPECT_EQ(model->GetValueFromKey("a", 0), 1);
    EXPECT_EQ(model->GetValueFromKey("b", 0), 2);
    EXPECT_FALSE(model->HasKeyFor<std::string>("a"));
}

}  // namespace
}  // namespace Quillborne::Framework
