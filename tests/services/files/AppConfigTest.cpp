/*
 * Checks how AppConfig is loaded from a JSON resource and kept, and how its dotted version texts
 * are split, joined and updated. The loading tests write AppConfig.json under the resource root
 * before first asking for the instance, since a loaded one is kept until Unload. The version tests
 * build AppConfig objects straight from four values and need no file. Two helpers gather the
 * getters' output parameters into one value, so that a whole version is compared at once.
 */
#include "services/files/AppConfig.h"

#include "platform/engine/Resources.h"
#include "tests/services/files/FilesFixture.h"

#include <gtest/gtest.h>

namespace Quillborne::Framework::Testing {
namespace {

namespace fs = std::filesystem;

class AppConfigTest : public FilesTest {
protected:
    void WriteConfig(std::string_view json) { WriteFile(Engine::Resources::Root() / "AppConfig.json", json); }
};

struct AppVersion {
    std::string major, minor, patch, build, type, desc;
    bool operator==(const AppVersion&) const = default;
};

AppVersion PartsOf(const AppConfig& config)
{
    AppVersion v;
    config.GetAppVersionInfo(v.major, v.minor, v.patch, v.build, v.type, v.desc);
    return v;
}

std::vector<std::string> ResPartsOf(const AppConfig& config)
{
    // Filled with "unset" so that a part the getter fails to write shows up: even a malformed
    // version must give "0" and two empty texts.
    std::vector<std::string> parts(3, "unset");
    config.GetResVersionInfo(parts[0], parts[1], parts[2]);
    return parts;
}

// ---- Loading ----

TEST_F(AppConfigTest, TheInstanceIsLoadedFromTheBuiltInResourcesOnceAndKept)
{
    WriteConfig(R"({"m_mainVersion": "1.2.3", "m_versionCode": 45, "m_appVersion": "1.2.3.45.release.note",
                    "m_resVersion": "1.2.3.6.beta.x"})");
    const std::shared_ptr<AppConfig> config = AppConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->MainVersion(), "1.2.3");
    EXPECT_EQ(config->VersionCode(), 45);
    EXPECT_EQ(config->AppVersion(), "1.2.3.45.release.note");
    EXPECT_EQ(config->ResVersion(), "1.2.3.6.beta.x");

    // With the file gone, the second call can only succeed from memory; the equal pointers and the
    // empty log show it.
    fs::remove(Engine::Resources::Root() / "AppConfig.json");
    EXPECT_EQ(AppConfig::Instance(), config);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AppConfigTest, UnloadForgetsTheAssetButACallersCopyStaysValid)
{
    WriteConfig(R"({"m_versionCode": 7})");
    const std::shared_ptr<AppConfig> held = AppConfig::Instance();
    ASSERT_NE(held, nullptr);
    // Unload makes the next Instance() call read the rewritten file, while the held pointer shares
    // ownership of the old object and still gives 7.
    AppConfig::Unload();
    WriteConfig(R"({"m_versionCode": 8})");
    EXPECT_EQ(held->VersionCode(), 7);
    EXPECT_EQ(AppConfig::Instance()->VersionCode(), 8);
}

TEST_F(AppConfigTest, AMissingAssetIsLoggedAndLeavesTheInstanceEmpty)
{
    EXPECT_EQ(AppConfig::Instance(), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Not Find AppConfig File."}));
}

TEST_F(AppConfigTest, AResourceOfAnotherKindCountsAsNone)
{
    // Covers text that is not JSON, JSON that is no object, and fields of the wrong type. The last
    // two codes are 2^32 and its negative: cut to 32 bits, either would pass as a plausible 0.
    const std::string others[] = {
        "not json", "[1, 2]", R"("1.2.3")", R"({"m_versionCode": "45"})", R"({"m_appVersion": 1})",
        R"({"m_versionCode": 1.5})", R"({"m_versionCode": 4294967296})", R"({"m_versionCode": -4294967296})",
    };
    for (const std::string& text : others) {
        WriteConfig(text);
        ClearLog();
        EXPECT_EQ(AppConfig::LoadInstance(), nullptr) << text;
        EXPECT_EQ(Errors(), (std::vector<std::string>{"Not Find AppConfig File."})) << text;
    }
}

TEST_F(AppConfigTest, MissingVersionTextsAreEmptyNeverNone)
{
    WriteConfig("{}");
    const auto config = AppConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->AppVersion(), "");
    EXPECT_EQ(config->ResVersion(), "");
    EXPECT_EQ(config->VersionCode(), 0);
}

TEST_F(AppConfigTest, TheSampleAssetCarriesSixPartVersions)
{
    // The sample is located from this source's own path, three folders up and then into
    // data/resources, so the source tree must be present at run time.
    Engine::Resources::SetRoot(fs::path(__FILE__).parent_path() / "../../../data/resources");
    const auto config = AppConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_NE(config->GetMainVersion(), "");
    // "0" is what a malformed resource version gives, so another value shows that the text split
    // into six parts.
    EXPECT_NE(ResPartsOf(*config)[0], "0");
    EXPECT_GT(config->VersionCode(), 0);
}

TEST(AppConfigPaths, AResourcesAssetPathLosesItsFolderPrefixOnly)
{
    EXPECT_EQ(AppConfig::AssetsResourcesPath2Path("Assets/Resources/AppConfig"), "AppConfig");
    EXPECT_EQ(AppConfig::AssetsResourcesPath2Path("Assets/Resources/Preferences/Table"), "Preferences/Table");
    EXPECT_EQ(AppConfig::AssetsResourcesPath2Path("Assets/Res/Other.asset"), "Assets/Res/Other.asset");
    EXPECT_EQ(AppConfig::AssetsResourcesPath2Path("short"), "short");
}

// ---- Version texts ----

TEST(AppConfigVersions, ASixPartApplicationVersionGivesItsPartsAndMainVersion)
{
    AppConfig config("1.2", 45, "1.2.3.45.release.note", "1.2.3.6.beta.x");
    EXPECT_EQ(PartsOf(config), (AppVersion{"1", "2", "3", "45", "release", "note"}));
    // Joined from the first three parts of the application version, not taken from the "1.2"
    // passed as first argument.
    EXPECT_EQ(config.GetMainVersion(), "1.2.3");
    EXPECT_EQ(ResPartsOf(config), (std::vector<std::string>{"6", "beta", "x"}));
}

TEST(AppConfigVersions, MalformedVersionsGiveTheEmptyForms)
{
    // Five parts, seven, an empty text and a text without dots: only exactly six parts are
    // accepted.
    for (const std::string version : {"1.2.3.45.release", "1.2.3.45.release.note.extra", "", "123"}) {
        AppConfig config("", 0, version, version);
        EXPECT_EQ(PartsOf(config), AppVersion{}) << version;
        EXPECT_EQ(config.GetMainVersion(), "") << version;
        EXPECT_EQ(ResPartsOf(config), (std::vector<std::string>{"0", "", ""})) << version;
    }
}

TEST(AppConfigVersions, EmptyPartsStillCount)
{
    // Two dots in a row and the trailing dots each enclose an empty part, so this text still
    // counts six: 1, empty, 3, 4, empty, empty.
    AppConfig config("", 0, "1..3.4..", "");
    EXPECT_EQ(PartsOf(config), (AppVersion{"1", "", "3", "4", "", ""}));
    EXPECT_EQ(config.GetMainVersion(), "1..3");
}

TEST(AppConfigVersions, AnUpdatedResourceVersionTakesTheMainVersionAndTheThreeNewParts)
{
    AppConfig config("", 0, "1.2.3.45.release.note", "1.2.3.6.beta.x");
    config.SetUpdatedResVersionInfo("7.beta.x");
    EXPECT_EQ(config.ResVersion(), "1.2.3.7.beta.x");
    EXPECT_EQ(ResPartsOf(config), (std::vector<std::string>{"7", "beta", "x"}));
}

TEST(AppConfigVersions, AnUpdateThatWouldNotGiveSixPartsIsRefused)
{
    Quillborne::Testing::LogRecorder log;
    // Five parts give no main version, so even a well-formed "7.beta.x" has nothing to be joined
    // to.
    AppConfig fivePart("", 0, "1.2.3.45.release", "1.2.3.6.beta.x");
    fivePart.SetUpdatedResVersionInfo("7.beta.x");
    EXPECT_EQ(fivePart.ResVersion(), "1.2.3.6.beta.x");

    AppConfig sixPart("", 0, "1.2.3.45.release.note", "1.2.3.6.beta.x");
    // Behind the main version 1.2.3 these would give five parts, seven, and fewer than six.
    for (const char* info : {"7.beta", "7.beta.x.y", ""}) {
        sixPart.SetUpdatedResVersionInfo(info);
        EXPECT_EQ(sixPart.ResVersion(), "1.2.3.6.beta.x") << info;
    }
    // One error for fivePart and one for each of the three refused texts.
    EXPECT_EQ(log.Errors().size(), 4u);
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
