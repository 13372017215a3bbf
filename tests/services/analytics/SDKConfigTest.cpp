// The SDK configuration asset: the sample under data/, the defaults of absent members, a member
// of the wrong type refusing the whole asset, and what happens without a loader or asset.
#include "services/analytics/SDKConfig.h"

#include "tests/services/analytics/AnalyticsFixture.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::Testing {
namespace {

// Four parent_path() calls climb from tests/services/analytics/SDKConfigTest.cpp through
// analytics, services and tests to the directory that holds both tests and data. Moving this
// source to another depth means changing their number. If the compiler gives __FILE__ as a
// relative path, the sample is looked up from the working directory of the run.
const std::filesystem::path SampleAsset =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "data" / "bundles" / "sources" /
    "sdk" / "SDKConfig.json";

// Hands out one asset and counts the loads.
class OneAssetLoader final : public ISDKConfigLoader {
public:
    explicit OneAssetLoader(std::shared_ptr<Engine::Asset> asset) : m_asset(std::move(asset)) {}
    std::shared_ptr<Engine::Asset> LoadAsset(const std::string& path) override
    {
        // Recorded before the asset is returned, so a load that hands out null still counts.
        paths.push_back(path);
        return m_asset;
    }
    std::vector<std::string> paths;

private:
    // Every load returns this same pointer; null plays the part of an asset that is not found.
    std::shared_ptr<Engine::Asset> m_asset;
};

// Errors(), ClearLog() and Manager(), which the tests below use, come from the base fixture.
class SDKConfigTest : public DataAnalyze::Testing::AnalyticsTest {
protected:
    void SetUp() override
    {
        AnalyticsTest::SetUp();
        // The configuration and its loader are reached through static calls, so they would outlive
        // a test. The last test needs this reset to drop the loader too, as it expects the "has no
        // loader" error before it sets one.
        SDKConfig::Unload();
    }

    static nlohmann::json Sample()
    {
        std::ifstream in(SampleAsset);
        // A missing sample leaves the stream unreadable, and parse then throws, which fails the
        // test instead of yielding an empty document.
        return nlohmann::json::parse(in);
    }
};

TEST_F(SDKConfigTest, TheSampleAssetSwitchesOnGameAnalyticsAndCrashReportOnly)
{
    // The test keeps its own pointer to the loader so that it can read the recorded paths
    // afterwards.
    auto loader = std::make_shared<OneAssetLoader>(std::make_shared<Engine::ConfigAsset>("SDKConfig", Sample()));
    SDKConfig::SetLoader(loader);

    const std::shared_ptr<SDKConfig> config = SDKConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(SDKConfig::Instance(), config);
    // Instance() has run twice by now, yet one path is expected: the second call must reuse the
    // first result without loading again.
    EXPECT_THAT(loader->paths, ElementsAre("Assets/Res/AssetBundle/FileBundle/SDK/SDKConfig.asset"));
    const DataAnalyzeConfig& c = config->dataAnalyzeConfig;
    EXPECT_FALSE(c.eventAnalyticsAnalyzeConfig.isAndroidEnable);
    EXPECT_FALSE(c.userAnalyticsAnalyzeConfig.isAndroidEnable);
    EXPECT_TRUE(c.gameAnalyticsConfig.isAndroidEnable);
    EXPECT_FALSE(c.gameAnalyticsConfig.appID.empty());
    EXPECT_TRUE(c.crashReportAnalyzeConfig.isAndroidEnable);
    EXPECT_FALSE(c.crashReportAnalyzeConfig.androidAppId.empty());
    EXPECT_EQ(c.gameAnalyticsConfig.AdapterFullName(), "Quillborne.Framework.DataAnalyze.GameAnalyticsDataAnalyzeAdapter");
    EXPECT_EQ(c.crashReportAnalyzeConfig.AdapterFullName(), "Quillborne.Framework.DataAnalyze.CrashReportDataAnalyzeAdapter");
    EXPECT_EQ(c.gameAnalyticsConfig.AdapterName(), "");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(SDKConfigTest, AbsentMembersTakeTheirDefaults)
{
    std::string error;
    const auto config = SDKConfig::FromJson(nlohmann::json::parse(R"({"dataAnalyzeConfig":{"gameAnalyticsConfig":{"appID":"X"}}})"), error);
    ASSERT_NE(config, nullptr) << error;
    // The eventAnalyticsAnalyzeConfig section is missing altogether, and its switch still reads
    // true. Leaving a service out therefore enables it; turning it off takes an explicit false.
    EXPECT_TRUE(config->dataAnalyzeConfig.eventAnalyticsAnalyzeConfig.isAndroidEnable);
    EXPECT_TRUE(config->dataAnalyzeConfig.crashReportAnalyzeConfig.isIOSEnable);
    EXPECT_FALSE(config->dataAnalyzeConfig.crashReportAnalyzeConfig.isDebug);
    EXPECT_EQ(config->dataAnalyzeConfig.gameAnalyticsConfig.appID, "X");
    // Even dataAnalyzeConfig may be absent: an empty object is a valid configuration, unlike the
    // empty array refused in the next test.
    EXPECT_NE(SDKConfig::FromJson(nlohmann::json::object(), error), nullptr);
}

TEST_F(SDKConfigTest, AMemberOfTheWrongTypeRefusesTheWholeAsset)
{
    struct Case {
        const char* json;
        const char* error;
    };
    // Each message names the full dotted path of the offending member, except when the document
    // itself has the wrong type. Values are not converted: appID 12 is refused, not read as "12".
    // A null androidAppId is also a wrong type, not an absent member that would take its default.
    const std::vector<Case> cases = {
        {R"([])", "the document is not an object"},
        {R"({"dataAnalyzeConfig":[]})", "SDKConfig.dataAnalyzeConfig is not an object"},
        {R"({"dataAnalyzeConfig":{"gameAnalyticsConfig":{"isAndroidEnable":"yes"}}})",
         "SDKConfig.dataAnalyzeConfig.gameAnalyticsConfig.isAndroidEnable is not a bool"},
        {R"({"dataAnalyzeConfig":{"gameAnalyticsConfig":{"appID":12}}})",
         "SDKConfig.dataAnalyzeConfig.gameAnalyticsConfig.appID is not a text"},
        {R"({"dataAnalyzeConfig":{"crashReportAnalyzeConfig":{"androidAppId":null}}})",
         "SDKConfig.dataAnalyzeConfig.crashReportAnalyzeConfig.androidAppId is not a text"},
        {R"({"dataAnalyzeConfig":{"eventAnalyticsAnalyzeConfig":{"iOSAppKey_DEBUG":false}}})",
         "SDKConfig.dataAnalyzeConfig.eventAnalyticsAnalyzeConfig.iOSAppKey_DEBUG is not a text"},
        {R"({"dataAnalyzeConfig":{"userAnalyticsAnalyzeConfig":7}})",
         "SDKConfig.dataAnalyzeConfig.userAnalyticsAnalyzeConfig is not an object"},
    };
    for (const Case& c : cases) {
        // A new string for each case keeps a message left by the previous one from passing the
        // comparison.
        std::string error;
        EXPECT_EQ(SDKConfig::FromJson(nlohmann::json::parse(c.json), error), nullptr) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST_F(SDKConfigTest, WithoutALoaderOrAConfigurationAssetThereIsNoneAndInitGoesOnWithoutAdapters)
{
    // Every Instance() call in this test is to fail at a later stage than the one before and log
    // one error: no loader, no asset, wrong asset type, refused content. A failure must not be
    // remembered once another loader is set.
    EXPECT_EQ(SDKConfig::Instance(), nullptr);
    SDKConfig::SetLoader(std::make_shared<OneAssetLoader>(nullptr));
    EXPECT_EQ(SDKConfig::Instance(), nullptr);
    // The text "{}" would parse to an acceptable configuration, so the refusal here comes from the
    // asset's type alone.
    SDKConfig::SetLoader(std::make_shared<OneAssetLoader>(std::make_shared<Engine::TextAsset>("SDKConfig", "{}")));
    EXPECT_EQ(SDKConfig::Instance(), nullptr);
    SDKConfig::SetLoader(std::make_shared<OneAssetLoader>(
        std::make_shared<Engine::ConfigAsset>("SDKConfig", nlohmann::json::parse(R"({"dataAnalyzeConfig":1})"))));
    EXPECT_EQ(SDKConfig::Instance(), nullptr);
    const std::string path = "Assets/Res/AssetBundle/FileBundle/SDK/SDKConfig.asset";
    // ElementsAre fixes both the order and the number of errors, so a second message from any
    // stage fails the test. The last one carries the text that FromJson reports after the asset
    // path.
    EXPECT_THAT(Errors(), ElementsAre("SDKConfig has no loader: " + path + " cannot be read.", "Not Find SDKConfig File: " + path,
                                      "SDKConfig is not a configuration asset: " + path,
                                      "SDKConfig is not an SDK configuration: " + path +
                                          ": SDKConfig.dataAnalyzeConfig is not an object"));

    // Without this, front() below would return the "has no loader" error from the first call.
    ClearLog();
    // The loader with the refused asset is still set, so Init() meets that failure again, logs it
    // first, and must still finish as initialised.
    Manager().Init();
    EXPECT_TRUE(Manager().IsInitOK());
    EXPECT_THAT(Manager().Adapters(), IsEmpty());
    EXPECT_EQ(Errors().front(), "SDKConfig is not an SDK configuration: " + path + ": SDKConfig.dataAnalyzeConfig is not an object");
    EXPECT_EQ(Errors().back(), "SDKConfig is null: DataAnalyzeManager runs without adapters.");
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
