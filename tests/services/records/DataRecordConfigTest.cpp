// The settings preferences asset: loading, its flags with and without it, and the path rule.
#include "services/records/DataRecordConfig.h"

#include "platform/engine/Resources.h"
#include "services/config/BuildSettings.h"
#include "tests/services/records/RecordsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Quillborne::Framework::Testing {
namespace {

using DataRecord::DataRecordConfig;
using ::testing::ElementsAre;

// Checks how the settings preferences asset is read and what its three flags answer with and
// without it. WriteAsset places a JSON file under the resource root, and DataRecordConfig reads it
// on first use and keeps the result until Unload. The static flag functions answer from that kept
// asset, or from fixed defaults when none can be loaded.
class DataRecordConfigTest : public RecordsTest {
protected:
    void WriteAsset(std::string_view json)
    {
        WriteFile(Engine::Resources::Root() / "Preferences" / "Preferences_DataRecord.json", json);
    }
};

TEST_F(DataRecordConfigTest, TheFlagsComeFromTheAssetWhichStaysLoadedUntilUnload)
{
    // Each value is the opposite of its default, so no flag can pass merely by falling back.
    WriteAsset(R"({"m_isEncryptRecord": false, "m_isAutoSave": false, "m_isSaveEachTime": true})");
    const auto config = DataRecordConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(DataRecordConfig::S_IsEncryptRecord());
    EXPECT_FALSE(DataRecordConfig::S_IsAutoSave());
    EXPECT_TRUE(DataRecordConfig::S_IsSaveEachTime());

    // The file on disk changes here, but the loaded asset is kept, so the same object comes back
    // until Unload.
    WriteAsset(R"({"m_isEncryptRecord": true})");
    EXPECT_EQ(DataRecordConfig::Instance(), config);
    DataRecordConfig::Unload();
    // The first flag read after Unload loads the asset again and now sees the new file.
    EXPECT_TRUE(DataRecordConfig::S_IsEncryptRecord());
    EXPECT_FALSE(config->IsEncryptRecord()) << "a caller's copy outlives Unload";
}

TEST_F(DataRecordConfigTest, AbsentMembersKeepTheAssetDefaults)
{
    // An empty object is a valid asset, not a missing one: the flags take their defaults and
    // nothing is logged.
    WriteAsset("{}");
    EXPECT_TRUE(DataRecordConfig::S_IsEncryptRecord());
    EXPECT_TRUE(DataRecordConfig::S_IsAutoSave());
    EXPECT_FALSE(DataRecordConfig::S_IsSaveEachTime());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DataRecordConfigTest, AMissingAssetIsLoggedAndTheFlagsKeepEncryptionOn)
{
    EXPECT_EQ(DataRecordConfig::LoadInstance(), nullptr);
    EXPECT_THAT(Errors(), ElementsAre("Not Find DataRecord Config File."));
    // The fallback matches the asset's defaults, so losing the file does not turn encryption off.
    EXPECT_TRUE(DataRecordConfig::S_IsEncryptRecord());
    EXPECT_TRUE(DataRecordConfig::S_IsAutoSave());
    EXPECT_FALSE(DataRecordConfig::S_IsSaveEachTime());
}

TEST_F(DataRecordConfigTest, AnAssetOfAnotherKindCountsAsNone)
{
    // Covers an array, text that is no JSON, and a string and a number in place of a boolean.
    // Values are not converted: the 0 does not mean false, it makes the whole asset count as
    // missing.
    for (const char* text : {"[true, true, false]", "not json", R"({"m_isAutoSave": "yes"})", R"({"m_isEncryptRecord": 0})"}) {
        // Each round expects exactly one error, so the previous round's must go first.
        ClearLog();
        WriteAsset(text);
        EXPECT_EQ(DataRecordConfig::LoadInstance(), nullptr) << text;
        EXPECT_THAT(Errors(), ElementsAre("Not Find DataRecord Config File.")) << text;
    }
}

TEST_F(DataRecordConfigTest, TheShippedAssetHoldsTheDefaults)
{
    // Moves the resource root to the resources folder beside the default build settings, so the
    // real asset is read and not one written by a test.
    Engine::Resources::SetRoot(BuildSettings::DefaultPath().parent_path() / "resources");
    const auto config = DataRecordConfig::LoadInstance();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->IsEncryptRecord());
    EXPECT_TRUE(config->IsAutoSave());
    EXPECT_FALSE(config->IsSaveEachTime());
}

TEST_F(DataRecordConfigTest, TheResourcePathDropsOnlyAnAssetsResourcesPrefix)
{
    EXPECT_EQ(DataRecordConfig::AssetsResourcesPath2Path("Assets/Resources/Preferences/Preferences_DataRecord"),
              "Preferences/Preferences_DataRecord");
    // A path that is nothing but the prefix leaves an empty string.
    EXPECT_EQ(DataRecordConfig::AssetsResourcesPath2Path("Assets/Resources/"), "");
    // Shorter than the 17 characters of the prefix, so it must come back whole instead of being
    // cut.
    EXPECT_EQ(DataRecordConfig::AssetsResourcesPath2Path("short"), "short");
    // Longer than the prefix but different after "Assets/", so dropping 17 characters by length
    // alone would damage it.
    EXPECT_EQ(DataRecordConfig::AssetsResourcesPath2Path("Assets/Other/Preferences/X"), "Assets/Other/Preferences/X");
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
