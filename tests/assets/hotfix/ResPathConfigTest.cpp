// The resource path preferences: which built-in resource wins, what is logged, and the default
// file the application ships.
#include "assets/hotfix/ResPathConfig.h"

#include "platform/engine/Resources.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Quillborne::Framework::FrameworkConstant::ResPathConfig;

// Checks where the resource root path comes from. A lookup tries Preferences_ResSystem, then
// Preferences_ResSystem_Default, and with neither usable it logs this message and answers with a
// built-in root. The outcome, including that there is no config, is kept in static state until
// Unload or SetInstance, so the fixture unloads before and after each test. A test that writes a
// resource after a lookup must unload before the new file can count.
constexpr const char* NotFound = "Not Find Default ResPath Config File!";

class ResPathConfigTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ResPathConfig::Unload();
        // Created after the engine is set up, so that it holds only what the test itself causes.
        m_log = std::make_unique<Quillborne::Testing::LogRecorder>();
    }
    void TearDown() override
    {
        m_log.reset();
        ResPathConfig::Unload();
        EngineTest::TearDown();
    }

    static void Write(const std::string& file, const std::string& json)
    {
        // "Preferences_ResSystem" becomes Preferences/Preferences_ResSystem.json under the
        // resource root.
        const fs::path path = Engine::Resources::Root() / "Preferences" / (file + ".json");
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next lookup; an earlier file is overwritten.
        std::ofstream(path, std::ios::binary) << json;
    }
    int CountNotFound() const
    {
        int n = 0;
        // Compares whole lines, so errors about a malformed resource are not counted.
        for (const std::string& line : m_log->Errors()) n += line == NotFound ? 1 : 0;
        return n;
    }

    std::unique_ptr<Quillborne::Testing::LogRecorder> m_log;
};

TEST_F(ResPathConfigTest, TheConfigResourceWinsOverTheDefaultOneAndIsKept)
{
    Write("Preferences_ResSystem", R"({"m_abRootPath": "Assets/Game/Bundles/"})");
    Write("Preferences_ResSystem_Default", R"({"m_abRootPath": "Assets/Res/AssetBundle/"})");
    const auto config = ResPathConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->AbRootPath(), "Assets/Game/Bundles/");
    EXPECT_EQ(ResPathConfig::S_AbRootPath(), "Assets/Game/Bundles/");

    // With the files gone, the same pointer can only come from the kept instance.
    fs::remove_all(Engine::Resources::Root() / "Preferences");
    EXPECT_EQ(ResPathConfig::Instance(), config);
    EXPECT_TRUE(m_log->Errors().empty());
}

TEST_F(ResPathConfigTest, WithoutTheConfigResourceTheDefaultOneIsRead)
{
    Write("Preferences_ResSystem_Default", R"({"m_abRootPath": "Assets/Other/"})");
    EXPECT_EQ(ResPathConfig::S_AbRootPath(), "Assets/Other/");
    EXPECT_TRUE(m_log->Errors().empty());
}

TEST_F(ResPathConfigTest, AConfigWithoutTheFieldHasTheDefaultRoot)
{
    // An object without the field is still a config, so the instance exists and only its root
    // falls back.
    Write("Preferences_ResSystem", "{}");
    ASSERT_NE(ResPathConfig::Instance(), nullptr);
    EXPECT_EQ(ResPathConfig::S_AbRootPath(), "Assets/Res/AssetBundle/");
}

TEST_F(ResPathConfigTest, AResourceOfAnotherKindIsPassedOverForTheDefaultOne)
{
    // A field of the wrong type, valid JSON that is no object, and text that is no JSON at all.
    for (const char* other : {R"({"m_abRootPath": 7})", "[1, 2]", "not json"}) {
        // Without this the config kept from the previous round would answer.
        ResPathConfig::Unload();
        m_log->Clear();
        Write("Preferences_ResSystem", other);
        Write("Preferences_ResSystem_Default", R"({"m_abRootPath": "Assets/Fallback/"})");
        EXPECT_EQ(ResPathConfig::S_AbRootPath(), "Assets/Fallback/") << other;
        EXPECT_EQ(CountNotFound(), 0) << other;
        // The one error concerns the resource passed over, as the not-found line was just counted
        // as 0.
        EXPECT_EQ(m_log->Errors().size(), 1u) << other;
    }
}

TEST_F(ResPathConfigTest, NeitherResourceLogsOnceGivesNoInstanceAndTheDefaultRoot)
{
    EXPECT_EQ(ResPathConfig::Instance(), nullptr);
    // The static getter works without an instance and gives the default root.
    EXPECT_EQ(ResPathConfig::S_AbRootPath(), "Assets/Res/AssetBundle/");
    EXPECT_EQ(ResPathConfig::Instance(), nullptr);
    // Three uses, one line: the failed lookup is remembered and not repeated.
    EXPECT_EQ(CountNotFound(), 1);

    // Two resources that are both of another kind are no config either.
    ResPathConfig::Unload();
    // Drops the line counted above, so that the 1 below belongs to the new lookup.
    m_log->Clear();
    Write("Preferences_ResSystem", "[]");
    Write("Preferences_ResSystem_Default", "3");
    EXPECT_EQ(ResPathConfig::Instance(), nullptr);
    EXPECT_EQ(CountNotFound(), 1);
}

TEST_F(ResPathConfigTest, UnloadForgetsTheInstanceAndTheNextUseReadsTheResourcesAgain)
{
    EXPECT_EQ(ResPathConfig::Instance(), nullptr);
    Write("Preferences_ResSystem", R"({"m_abRootPath": "Assets/First/"})");
    EXPECT_EQ(ResPathConfig::Instance(), nullptr);  // the absence holds until unloaded

    ResPathConfig::Unload();
    // The shared pointer keeps this config alive past the next Unload.
    const auto held = ResPathConfig::Instance();
    ASSERT_NE(held, nullptr);
    Write("Preferences_ResSystem", R"({"m_abRootPath": "Assets/Second/"})");
    ResPathConfig::Unload();
    // Unload drops the class's own reference and leaves configs still held elsewhere unchanged.
    EXPECT_EQ(held->AbRootPath(), "Assets/First/");
    EXPECT_EQ(ResPathConfig::S_AbRootPath(), "Assets/Second/");
}

TEST_F(ResPathConfigTest, ASetInstanceStandsInForTheResources)
{
    Write("Preferences_ResSystem", R"({"m_abRootPath": "Assets/FromFile/"})");
    ResPathConfig::SetInstance(std::make_shared<ResPathConfig>("Assets/Set/"));
    EXPECT_EQ(ResPathConfig::S_AbRootPath(), "Assets/Set/");
    // Null ends the substitution, and the next use reads the resources as it would after Unload.
    ResPathConfig::SetInstance(nullptr);
    EXPECT_EQ(ResPathConfig::S_AbRootPath(), "Assets/FromFile/");
}

TEST(ResPathConfigPath, OnlyARealAssetsResourcesPrefixIsStripped)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // The prefix counts only with its closing slash and exact case. "Assets/Resources/" alone
    // leaves an empty text, "Assets/Resources" stays whole, and texts shorter than the prefix must
    // not be cut.
    const Case cases[] = {
        {"Assets/Resources/Preferences/Preferences_ResSystem", "Preferences/Preferences_ResSystem"},
        {"Assets/Resources/", ""},
        {"Assets/Resources", "Assets/Resources"},
        {"short", "short"},
        {"Assets/Res/AssetBundle/x.bytes", "Assets/Res/AssetBundle/x.bytes"},
        {"assets/resources/a", "assets/resources/a"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ResPathConfig::AssetsResourcesPath2Path(c.path), c.expected) << c.path;
}

TEST(ResPathConfigPath, TheShippedDefaultResourceIsAConfigWithTheDefaultRoot)
{
    // Three levels up from this source file's folder, then into data. If the compiler was given a
    // relative path, the test must run from the folder where that path resolves.
    const fs::path file = fs::path(__FILE__).parent_path() / "../../../data/resources/Preferences" /
                          "Preferences_ResSystem_Default.json";
    std::ifstream in(file, std::ios::binary);
    // Stops here if the file cannot be opened, so that it is not mistaken for an empty config.
    ASSERT_TRUE(in) << file;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto config = ResPathConfig::FromJson(text);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->AbRootPath(), "Assets/Res/AssetBundle/");
}

}  // namespace
