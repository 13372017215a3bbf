/*
 * Writes small files into a folder below the fixture's data root and checks how Resources turns an
 * extensionless path into a file. Load hands back the file's bytes, Find its location, and both
 * depend on the current Root, which comes from the default, a SetRoot call or a world's options. A
 * path that names no file gives an empty result quietly, while a malformed path also logs an
 * error.
 */
#include "platform/engine/Resources.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using Engine::Resources;

class ResourcesTest : public EngineTest {
protected:
    static void Write(const fs::path& path, const std::string& content)
    {
        // An ofstream does not create missing folders, so without this step a nested path would
        // silently write nothing.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
};

TEST_F(ResourcesTest, TheDefaultFolderLiesUnderTheDataRoot)
{
    EXPECT_EQ(Resources::Root(), dataRoot() / "resources");
}

TEST_F(ResourcesTest, AResourceIsFoundByItsPathWithoutExtension)
{
    Write(Resources::Root() / "AppConfig.json", R"({"m_versionCode": 1})");
    // The explicit length of 7 keeps the zero byte and what follows it; a plain C string would end
    // after "bin".
    Write(Resources::Root() / "Preferences/Preferences_DataRecord.asset", std::string("bin\0ary", 7));
    Write(Resources::Root() / "Preferences/Preferences_DataRecord.asset.meta", "not this one");

    EXPECT_EQ(Resources::Load("AppConfig"), R"({"m_versionCode": 1})");
    EXPECT_EQ(Resources::Load("Preferences/Preferences_DataRecord"), std::string("bin\0ary", 7));
    EXPECT_EQ(Resources::Find("Preferences/Preferences_DataRecord"),
              Resources::Root() / "Preferences/Preferences_DataRecord.asset");
    EXPECT_EQ(Resources::Load("AppConfig.json"), std::nullopt) << "the extension is not part of the path";
    EXPECT_EQ(Resources::Load("Missing"), std::nullopt);
    EXPECT_EQ(Resources::Load("Missing/AppConfig"), std::nullopt);
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 0);
}

TEST_F(ResourcesTest, OfSeveralFilesWithTheSameNameTheFirstByNameIsTaken)
{
    Write(Resources::Root() / "Data.txt", "txt");
    Write(Resources::Root() / "Data.json", "json");
    Write(Resources::Root() / "Data.bytes", "bytes");
    // By name, "Data.bytes" sorts before "Data.json" and "Data.txt", although it was written last.
    EXPECT_EQ(Resources::Load("Data"), "bytes");
}

TEST_F(ResourcesTest, TheHostMayChooseTheFolder)
{
    Write(dataRoot() / "shipped/AppConfig.json", "shipped");
    Resources::SetRoot(dataRoot() / "shipped");
    EXPECT_EQ(Resources::Load("AppConfig"), "shipped");
    // An empty path drops the override and brings back the default folder.
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), dataRoot() / "resources");
}

TEST_F(ResourcesTest, AWorldOptionChoosesTheFolderOfThatWorld)
{
    Engine::WorldOptions options;
    options.dataRoot = dataRoot();
    options.resourcesRoot = dataRoot() / "option";
    // The fixture's world already exists, yet Root answers with the option of the world created
    // last.
    Engine::World other(options);
    EXPECT_EQ(Resources::Root(), dataRoot() / "option");
}

TEST_F(ResourcesTest, BadPathsAndLinksOutOfTheFolderLoadNothing)
{
    Write(dataRoot() / "secret.json", "secret");
    Write(Resources::Root() / "inner/x.json", "x");
    fs::create_symlink(dataRoot() / "secret.json", Resources::Root() / "Linked.json");
    // "../secret" would reach the real secret.json written above, so an empty result shows refusal
    // and not a missing file. Each path must add exactly one error.
    for (const std::string path : {"../secret", "inner/../../secret", "/etc/hostname", "", "inner/", "C:secret"}) {
        const int before = CountLogged(Engine::LogType::Error);
        EXPECT_EQ(Resources::Load(path), std::nullopt) << path;
        EXPECT_EQ(CountLogged(Engine::LogType::Error), before + 1) << path;
    }
    EXPECT_EQ(Resources::Load("Linked"), std::nullopt);
}

// Uses TEST without the fixture, so no world supplies a data root and Root is empty.
TEST(ResourcesWithoutWorld, NothingLoads)
{
    EXPECT_EQ(Resources::Root(), fs::path());
    EXPECT_EQ(Resources::Load("AppConfig"), std::nullopt);
}

}  // namespace
