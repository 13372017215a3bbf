/*
 * Checks the in-memory form of the save file: four ordered lists of entries, one for each kind of
 * value, with lookup by key. The first tests cover what lookup and order do when entries are
 * deleted from the middle or when a key occurs twice, both in memory and while reading a file. The
 * rest hold the model's own JSON writer, AppendJson, to the text of the general JsonHelper. For
 * that, a table of named fill functions builds a fresh model per case, which is written both ways,
 * compared and read back. Non-finite floats are the case where both writers must throw.
 */
#include "services/records/FileBasedPrefsSaveFileModel.h"

#include "services/json/JsonError.h"
#include "services/json/JsonHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Quillborne::Framework {
namespace {

std::string Key(int i) { return std::string("k").append(std::to_string(i)); }

TEST(FileBasedPrefsSaveFileModelTest, DeletingFromTheMiddleKeepsEveryOtherKeyAndTheOrder)
{
    FileBasedPrefsSaveFileModel model;
    for (int i = 0; i < 1000; ++i) model.UpdateOrAddData(Key(i), i);
    // Removes k0, k3 and so on up to k999, which is 334 of the 1000 entries and leaves 666.
    for (int i = 0; i < 1000; i += 3) model.DeleteInt(Key(i));
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(model.HasKeyFor<int>(Key(i)), i % 3 != 0) << i;
        // The stored values run from 0 to 999, so -1 can only be the default for a missing key.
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
    // SetValueForNewKey does not look for an existing entry. A caller that is not sure the key is
    // new has to use UpdateOrAddData.
    model.SetValueForNewKey("a", 1);
    model.SetValueForNewKey("a", 2);
    ASSERT_EQ(model.IntData().size(), 2u);
    EXPECT_EQ(model.GetValueFromKey("a", 0), 1);
    model.UpdateOrAddData("a", 3);
    // The update goes to the entry that lookup finds, the first one; the second keeps its value of
    // 2.
    EXPECT_EQ(model.IntData()[0].Value, 3);
    EXPECT_EQ(model.IntData()[1].Value, 2);
}

TEST(FileBasedPrefsSaveFileModelTest, AFileThatHoldsAKeyTwiceKeepsItsFirstEntry)
{
    const auto model = JsonHelper::FromJson<FileBasedPrefsSaveFileModel>(
        R"({"StringData":[],"IntData":[{"Key":"a","Value":1},{"Key":"b","Value":2},{"Key":"a","Value":3}],"FloatData":[],"BoolData":[]})");
    ASSERT_TRUE(model.has_value());
    // Reading is stricter than SetValueForNewKey: the later entry for "a" is dropped, so three
    // entries in the text become two.
    ASSERT_EQ(model->IntData().size(), 2u);
    EXPECT_EQ(model->GetValueFromKey("a", 0), 1);
    EXPECT_EQ(model->GetValueFromKey("b", 0), 2);
    // The key exists among the ints, which says nothing about the texts.
    EXPECT_FALSE(model->HasKeyFor<std::string>("a"));
}

// ---- The JSON text of a save ----

struct TextCase {
    const char* name;
    // Fills a model that starts out empty, so no case depends on the ones before it.
    std::function<void(FileBasedPrefsSaveFileModel&)> fill;
};

// Texts that need escapes, UTF-8 of every length, bytes that are no UTF-8 at all, and DEL.
const std::vector<std::string> kAwkwardTexts = {
    "", "plain", "q\"uote", "back\\slash", "line\nbreak\ttab\r", std::string("nul\0byte", 8), "\x01\x1F\x7F",
    "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xAE", "\xC3", "\xFF\xFE", "\xED\xA0\x80", "</script>",
};

const std::vector<TextCase> kTextCases = {
    {"an empty model", [](FileBasedPrefsSaveFileModel&) {}},
    {"every kind",
     [](FileBasedPrefsSaveFileModel& m) {
         m.UpdateOrAddData("name", std::string("Ada"));
         m.UpdateOrAddData("coins", 10);
         m.UpdateOrAddData("ratio", 0.75f);
         m.UpdateOrAddData("on", true);
         m.UpdateOrAddData("off", false);
     }},
    {"awkward keys and texts",
     [](FileBasedPrefsSaveFileModel& m) {
         for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
             const std::string& text = kAwkwardTexts[i];
             // The same text serves as key in all four lists, and as a value under a plain key, so
             // escaping is checked on both sides of an entry.
             m.UpdateOrAddData(text, text + "!");
             m.UpdateOrAddData(text, static_cast<int>(i));
             m.UpdateOrAddData(text, 1.5f);
             m.UpdateOrAddData(text, i % 2 == 0);
             m.UpdateOrAddData("plain" + std::to_string(i), text);
         }
     }},
    {"int and float extremes",
     [](FileBasedPrefsSaveFileModel& m) {
         const int ints[] = {0, -1, 7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
         for (int v : ints) m.UpdateOrAddData("i" + std::to_string(v), v);
         // Includes negative zero, whose sign has to survive, the smallest subnormal (1e-45f) and
         // the largest finite values of both signs.
         const float floats[] = {0.0f, -0.0f, 2.0f, 0.1f, 1e-45f, 7.038531e-26f, 16777216.0f,
                                 std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
         for (std::size_t i = 0; i < std::size(floats); ++i) m.UpdateOrAddData("f" + std::to_string(i), floats[i]);
     }},
    {"texts longer than a buffer of entries",
     [](FileBasedPrefsSaveFileModel& m) {
         // Long keys and long values both occur, and beside the texts an int and a boolean get a
         // long key too.
         m.UpdateOrAddData(std::string(5000, 'k'), std::string(9000, 'v'));
         m.UpdateOrAddData("short", std::string(4090, 'w'));
         m.UpdateOrAddData(std::string(4100, 'i'), -5);
         m.UpdateOrAddData(std::string(4094, 'b'), true);
     }},
    {"thousands of entries, plain and escaped in turn",
     [](FileBasedPrefsSaveFileModel& m) {
         for (int i = 0; i < 3000; ++i) {
             // Every seventh key starts with a two-byte character that must be escaped, so plain
             // and escaped keys alternate within one list.
             const std::string key = (i % 7 == 0 ? "\xC3\xA9" : "key") + std::to_string(i);
             m.UpdateOrAddData(key, i * 31);
             // Lengths run from 0 to 49. For i = 11 the value is eleven quotes, which need
             // twenty-two characters once escaped.
             m.UpdateOrAddData(key, std::string(static_cast<std::size_t>(i % 50), i % 11 == 0 ? '"' : 'x'));
             // Dividing by 8 is exact in binary for these small numbers, so no rounding enters the
             // comparison.
             m.UpdateOrAddData(key, static_cast<float>(i) / 8);
             m.UpdateOrAddData(key, i % 3 == 0);
         }
     }},
};

TEST(FileBasedPrefsSaveFileModelTest, ItsOwnJsonTextIsExactlyTheJsonHelpersAndReadsBack)
{
    for (const auto& c : kTextCases) {
        FileBasedPrefsSaveFileModel model;
        c.fill(model);
        const std::string expected = JsonHelper::ToJson(model);
        // The text already in the string must survive, since AppendJson adds to its argument. The
        // five characters of this prefix are cut off again before reading back.
        std::string text = "kept:";
        model.AppendJson(text);
        EXPECT_EQ(text, "kept:" + expected) << c.name;

        const auto read = JsonHelper::FromJson<FileBasedPrefsSaveFileModel>(std::string_view(text).substr(5));
        ASSERT_TRUE(read.has_value()) << c.name;
        // Comparing the text of the model read back covers all four lists and their order at once.
        EXPECT_EQ(JsonHelper::ToJson(*read), expected) << c.name;
    }
}

TEST(FileBasedPrefsSaveFileModelTest, AFloatWithNoJsonFormIsRefusedByItsOwnJsonTextToo)
{
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        FileBasedPrefsSaveFileModel model;
        model.UpdateOrAddData("a", 1);
        // The model takes a non-finite float without complaint; the refusal comes when the text is
        // written.
        model.UpdateOrAddData("bad", bad);
        std::string text;
        // The two writers refuse with different exception types, so code that moves from one to
        // the other must change what it catches.
        EXPECT_THROW(model.AppendJson(text), Json::JsonError);
        EXPECT_THROW(JsonHelper::ToJson(model), QuillborneFrameworkException);
    }
}

}  // namespace
}  // namespace Quillborne::Framework
