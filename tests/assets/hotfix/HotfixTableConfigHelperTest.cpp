// The hot-update tables: loaded from their asset through the asset manager, read and decrypted.
#include "assets/hotfix/HotfixTableConfigHelper.h"

#include "services/crypto/EncryptHelper.h"
#include "services/tables/TablePathConfig.h"
#include "services/tables/TableText.h"
#include "tests/assets/manager/AssetsFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Quillborne::Framework;
using Hotfix::HotfixTableConfigHelper;
using Quillborne::Testing::AssetsTest;
using Quillborne::Testing::BundleSpec;

// Takes hot-update tables from a bundle on disk to the texts the helper returns. Publish writes a
// bundle with an index asset and one Bytes asset per table, Load steps frames until the finish
// callback, and the tests then read texts by table name and the lists of type names. The path
// config, the helper instance and the registered types are shared state, so SetUp and TearDown
// both reset them. A test that needs another path config must set it before loading.
constexpr const char* Dir = "Assets/Res/AssetBundle/FileBundle/TableConfig";
// The file name is the export name from the path config with "_hotfix.asset" added:
// "table_json_config" gives table_json_config_hotfix.asset.
const std::string AssetPathText = std::string(Dir) + "/table_json_config_hotfix.asset";

class HotfixTableConfigHelperTest : public AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        // The second argument tells whether table bodies are encrypted; the tests use plain ones
        // except where they set it to true.
        TableConfig::TablePathConfig::SetInstance(std::make_shared<TableConfig::TablePathConfig>("table_json_config", false));
        // A kept instance would carry the tables of an earlier test into this one.
        HotfixTableConfigHelper::ResetInstance();
        HotfixTableConfigHelper::ClearTableTypes();
        // Type names in the index are kept only if registered, so the lists below depend on these
        // two.
        HotfixTableConfigHelper::RegisterTableType("ItemTable");
        HotfixTableConfigHelper::RegisterTableType("ShopTable");
    }
    void TearDown() override
    {
        HotfixTableConfigHelper::ClearTableTypes();
        HotfixTableConfigHelper::ResetInstance();
        TableConfig::TablePathConfig::SetInstance(nullptr);
        AssetsTest::TearDown();
    }

    // The table bundle with the index and one Bytes asset per (path, table body). A foreign
    // header is one of the right length whose bytes are not those our packer writes.
    void Publish(const std::vector<std::pair<std::string, std::string>>& tables, const std::string& preLoad,
                 bool foreignHeader = false)
    {
        BundleSpec spec{"tables.bundle", {}, {}, {}};
        std::string list;
        for (const auto& [path, body] : tables) {
            // The stem names the table: a/Item.bytes and b/Item.bytes are both "Item", which is
            // how a duplicate is made.
            const std::string name = std::filesystem::path(path).stem().string();
            // The header's length depends on the name: 30 bytes plus the name's size, so 34 for
            // "Item".
            const std::string packed = foreignHeader ? std::string(name.size() + 30, '\xAB') + body
                                                     : TableConfig::TableText::AddHeader(body, name);
            spec.assets.emplace_back(path, packed, Engine::AssetType::Bytes);
            // Builds the items of a JSON array, with a comma before each path but the first.
            list += (list.empty() ? "\"" : ",\"") + path + "\"";
        }
        // preLoad is pasted in as JSON, so callers pass an array with its brackets, such as
        // ["ItemTable"] or [].
        spec.assets.emplace_back(AssetPathText,
                                 "{\"ConfigTextAssets\":[" + list + "],\"PreLoadTableConfig\":" + preLoad +
                                     ",\"DelayLoadTableConfig\":[\"ShopTable\"]}",
                                 Engine::AssetType::Config);
        // The bundle comes first because the version list is made from its bytes.
        const std::string bytes = WriteBundle(spec, builtInFolder());
        UseVersions(MakeVersions({spec}, {bytes}));
    }

    // Loads and steps until the finish callback ran; false when it never did.
    bool Load()
    {
        // A count instead of a flag, so that a callback run twice is noticed.
        int finished = 0;
        HotfixTableConfigHelper::Instance().LoadHotfixTableConfig([&] { ++finished; });
        const bool done = StepFramesUntil([&] { return finished > 0; });
        // Two more frames give a late second callback the chance to show.
        StepFrames(2);
        EXPECT_LE(finished, 1);
        return done;
    }
};

TEST_F(HotfixTableConfigHelperTest, TheAssetPathFollowsTheTableExportName)
{
    EXPECT_EQ(HotfixTableConfigHelper::GetHotfixTableConfigObjectPath(), AssetPathText);
    // The path follows the config in force at the call; it is not remembered from the first use.
    TableConfig::TablePathConfig::SetInstance(std::make_shared<TableConfig::TablePathConfig>("other", false));
    EXPECT_EQ(HotfixTableConfigHelper::GetHotfixTableConfigObjectPath(), std::string(Dir) + "/other_hotfix.asset");
}

TEST_F(HotfixTableConfigHelperTest, ReadingBeforeALoadLogsThatThereIsNoMap)
{
    Quillborne::Testing::LogRecorder log;
    EXPECT_FALSE(HotfixTableConfigHelper::Instance().GetText("Item").has_value());
    EXPECT_EQ(HotfixTableConfigHelper::Instance().HotfixConfigDict(), nullptr);
    // Both calls together log one error, not one each.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"HotfixConfigDict is null"});
}

TEST_F(HotfixTableConfigHelperTest, TheTextsLoseTheirHeaderAndTheAssetIsGivenBack)
{
    // The second body starts with a two-byte UTF-8 character, so a header cut one byte too long or
    // short would damage it.
    Publish({{std::string(Dir) + "/Item.bytes", "{\"id\":1}\n"}, {std::string(Dir) + "/Shop.bytes", "é{\"id\":2}"}},
            "[\"ItemTable\"]");
    ASSERT_TRUE(Load());
    auto& helper = HotfixTableConfigHelper::Instance();
    ASSERT_NE(helper.HotfixConfigDict(), nullptr);
    EXPECT_EQ(helper.GetText("Item"), "{\"id\":1}\n");
    EXPECT_EQ(helper.GetText("Shop"), "é{\"id\":2}");
    // With encryption off, the decrypting getter returns the same text as the plain one.
    EXPECT_EQ(helper.GetDecryptText("Item"), "{\"id\":1}\n");
    EXPECT_FALSE(helper.GetText("Missing").has_value());
    EXPECT_EQ(helper.PreLoadTypeString(), std::vector<std::string>{"ItemTable"});
    EXPECT_EQ(helper.DelayLoadTypeString(), std::vector<std::string>{"ShopTable"});
    // The index holds no such list, which reads as an empty one.
    EXPECT_TRUE(helper.LanguageRelatedTypeString().empty());

    // A request the helper still held would stay in these lists after the clean-up; the texts no
    // longer need the asset.
    Assets::Assets::RemoveUnusedAssets();
    StepFrames(2);
    EXPECT_TRUE(Assets::Assets::AssetRequests().empty());
    EXPECT_TRUE(Assets::Assets::BundleRequests().empty());
}

TEST_F(HotfixTableConfigHelperTest, AHeaderIsCutByItsLengthWhateverBytesItHolds)
{
    // The header here is 34 bytes of 0xAB, so the body can only be found by length.
    Publish({{std::string(Dir) + "/Item.bytes", "{\"id\":1}"}}, "[]", true);
    ASSERT_TRUE(Load());
    EXPECT_EQ(HotfixTableConfigHelper::Instance().GetText("Item"), "{\"id\":1}");
}

TEST_F(HotfixTableConfigHelperTest, ADuplicateTableIsSkippedAndAnUnregisteredTypeIsLeftOut)
{
    Publish({{std::string(Dir) + "/a/Item.bytes", "first"}, {std::string(Dir) + "/b/Item.bytes", "second"}},
            "[\"ItemTable\",\"Quillborne.Framework.FrameworkBoot\"]");
    Quillborne::Testing::LogRecorder log;
    ASSERT_TRUE(Load());
    auto& helper = HotfixTableConfigHelper::Instance();
    // The first path in the index wins.
    EXPECT_EQ(helper.GetText("Item"), "first");
    EXPECT_EQ(helper.HotfixConfigDict()->size(), 1u);
    EXPECT_EQ(helper.PreLoadTypeString(), std::vector<std::string>{"ItemTable"});
    // One error for the skipped table and one for the type that is not registered.
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(HotfixTableConfigHelperTest, AMissingAssetStillFinishesAndLeavesNoMap)
{
    // An empty version list knows no path, so the load must fail.
    UseVersions(Assets::Versions{});
    Quillborne::Testing::LogRecorder log;
    ASSERT_TRUE(Load());
    EXPECT_EQ(HotfixTableConfigHelper::Instance().HotfixConfigDict(), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
    // A failed load has to give its request back as well.
    Assets::Assets::RemoveUnusedAssets();
    StepFrames(2);
    EXPECT_TRUE(Assets::Assets::AssetRequests().empty());
}

TEST_F(HotfixTableConfigHelperTest, DecryptingLeavesTheCipherHelperWithoutAKey)
{
    // Replaces the plain config from SetUp before anything is loaded.
    TableConfig::TablePathConfig::SetInstance(std::make_shared<TableConfig::TablePathConfig>("table_json_config", true));
    // Publish still puts the usual header in front, so reading cuts the header first and decodes
    // the rest.
    Publish({{std::string(Dir) + "/Item.bytes", TableConfig::TableText::EncodeBody("{\"id\":7}")}}, "[]");
    ASSERT_TRUE(Load());
    // A key is set after the load to show what decrypting does to one already in place.
    EncryptHelper::Instance().SetAesKey("some-key-text-17c", "some-iv-text-16c");
    EXPECT_EQ(HotfixTableConfigHelper::Instance().GetDecryptText("Item"), "{\"id\":7}");
    // The cipher helper is shared, so code that relies on its key must set it again after a table
    // was decrypted.
    EXPECT_FALSE(EncryptHelper::Instance().HasAesKey());
}

}  // namespace
