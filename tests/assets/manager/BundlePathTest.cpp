// Where bundles are read from: a checked downloaded copy, the server, or the package; and the
// manager's address and platform texts.
#include "assets/manager/Assets.h"

#include "assets/download/Utility.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/assets/manager/AssetsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::AssetsTest;
using Quillborne::Testing::BundleSpec;
using Quillborne::Testing::TemplateJson;

// A bundle can be read from the update folder, the package folder or the server, and these tests
// pin down which one GetDataPath picks. SetUp ships one bundle, makes its manifest both the
// package's and the one in force, and sets the server address and platform. Each test then shifts
// the choice by changing the update copy and its PlayerPrefs entry, the manifest in force, or
// basePath. Results are read as address texts or through the url and concrete type of a request.
class BundlePathTest : public AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        bytes = WriteBundle(ui, builtInFolder());
        versions = MakeVersions({ui}, {bytes});
        UseVersions(versions);
        // No test here waits for a reply from this address; it only has to appear in the results.
        Assets::Current().downloadURL = "http://127.0.0.1:9/";
        Assets::Current().platform = "Android";
    }

    // The same text serves as the file's path and as the PlayerPrefs key that holds its recorded
    // CRC.
    std::string UpdateCopy() const { return (updateFolder() / "ui.bundle").string(); }
    // Empty when the lookup fails, so a broken lookup fails the comparisons instead of crashing.
    std::string Crc() const
    {
        const BundleRef* bundle = versions.GetBundle("ui.bundle");
        EXPECT_NE(bundle, nullptr);
        return bundle ? bundle->crc.Str() : std::string();
    }

    const BundleSpec ui{"ui.bundle", {{"Assets/Res/UI/Main.vorplat", TemplateJson("Main"), Engine::AssetType::SceneObjectTemplate}}, {}, {}};
    std::string bytes;
    Versions versions;
};

TEST_F(BundlePathTest, TheUpdateCopyIsUsedOnlyWithItsRecordedCrcAndItsLength)
{
    std::string upper = Crc();
    // std::toupper is undefined for negative values, hence the unsigned char parameter.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    struct Case {
        const char* what;
        bool file;
        std::string recorded;  // empty: no preference entry
        std::string content;
        bool used;
    };
    // The refused rows each miss one condition: the file, the record, the right CRC or the right
    // length. The last row records the correct CRC but has one byte too many, so the length alone
    // must refuse it.
    const std::vector<Case> cases{
        {"no copy", false, Crc(), bytes, false},
        {"checked copy", true, Crc(), bytes, true},
        {"CRC recorded in capitals", true, upper, bytes, true},
        {"no recorded CRC", true, "", bytes, false},
        {"another CRC recorded", true, "00000000", bytes, false},
        {"length differs", true, Crc(), bytes + "x", false},
    };
    for (const Case& c : cases) {
        // Clears what the previous row left; otherwise "no recorded CRC" would inherit the entry
        // of the row before it. Removing a file that does not exist is no error.
        std::filesystem::remove(UpdateCopy());
        Engine::PlayerPrefs::DeleteKey(UpdateCopy());
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the checks.
        if (c.file) std::ofstream(UpdateCopy(), std::ios::binary) << c.content;
        if (!c.recorded.empty()) Engine::PlayerPrefs::SetString(UpdateCopy(), c.recorded);
        EXPECT_EQ(Assets::IsTrustedUpdateCopy("ui.bundle"), c.used) << c.what;
        EXPECT_EQ(Assets::GetDataPath("ui.bundle"), c.used ? Assets::Current().updatePath : Assets::Current().basePath) << c.what;
    }
}

TEST_F(BundlePathTest, ACheckedCopyIsReadEvenWhenThePackageShipsTheSameEntry)
{
    std::ofstream(UpdateCopy(), std::ios::binary) << bytes;
    Engine::PlayerPrefs::SetString(UpdateCopy(), Crc());
    auto bundle = Assets::LoadBundle("ui.bundle");
    // The package's file holds the same bytes, so only the url tells which of the two was opened.
    EXPECT_EQ(bundle->url, UpdateCopy());
    EXPECT_NE(bundle->assetBundle(), nullptr);
}

TEST_F(BundlePathTest, AChangedBundleNotYetDownloadedIsReadFromTheServer)
{
    Versions server = versions;
    // One byte more in the length makes the entry differ from the package's, and there is no
    // update copy, which leaves only the server.
    BundleRef changed = *server.GetBundle("ui.bundle");
    changed.len += 1;
    Versions current;
    current.ver = "1.0.1";
    current.AddBundle(changed);
    Assets::Current().currentVersions = current;
    Assets::ReloadVersions(current);

    EXPECT_EQ(Assets::GetDataPath("ui.bundle"), "http://127.0.0.1:9/Android/");
    auto request = Assets::LoadBundleAsync("ui.bundle");
    EXPECT_NE(dynamic_cast<WebBundleRequest*>(request.get()), nullptr);
    EXPECT_EQ(request->url, "http://127.0.0.1:9/Android/ui.bundle");
}

TEST_F(BundlePathTest, ABundleThePackageDoesNotShipIsReadFromTheServer)
{
    // Only this copy gains extra.bundle; the package's manifest, set in SetUp, still lacks it.
    Versions current = versions;
    BundleRef extra = *versions.GetBundle("ui.bundle");
    extra.name = "extra.bundle";
    current.AddBundle(extra);
    Assets::Current().currentVersions = current;
    EXPECT_EQ(Assets::GetDataPath("extra.bundle"), "http://127.0.0.1:9/Android/");
    // Unknown to both manifests: the package folder.
    EXPECT_EQ(Assets::GetDataPath("unknown.bundle"), Assets::Current().basePath);
}

TEST_F(BundlePathTest, ABundleAddressThatIsAJarFileIsOpenedAsAFile)
{
    Assets::Current().basePath = "jar:file:///data/app.apk!/assets/Bundles/";
    auto request = Assets::LoadBundleAsync("ui.bundle");
    // A cast of a pointer gives null for another type, so the two checks together exclude the web
    // request and confirm the file request.
    EXPECT_EQ(dynamic_cast<WebBundleRequest*>(request.get()), nullptr);
    EXPECT_NE(dynamic_cast<BundleAsyncRequest*>(request.get()), nullptr);
    EXPECT_EQ(request->url, "jar:file:///data/app.apk!/assets/Bundles/ui.bundle");
}

TEST_F(BundlePathTest, AddressTexts)
{
    EXPECT_EQ(Assets::GetDownloadURL("versions.bundle"), "http://127.0.0.1:9/Android/versions.bundle");
    EXPECT_EQ(Assets::GetDownloadURL(""), "http://127.0.0.1:9/Android/");
    EXPECT_EQ(Assets::GetLocalURL("versions.bundle"), "file://" + builtInFolder().string() + "/versions.bundle");
    Assets::Current().basePath = "jar:file:///data/app.apk!/assets/Bundles/";
    EXPECT_EQ(Assets::GetLocalURL("versions.bundle"), "jar:file:///data/app.apk!/assets/Bundles/versions.bundle");
}

// Needs no world or manager, as the platform name is passed in. Editor variants share their
// player's folder, and a name without a folder gives an empty text.
TEST(AssetsPlatform, EachEnginePlatformHasItsServerFolder)
{
    struct Case {
        const char* engine;
        const char* folder;
    };
    for (const Case& c : {Case{"Android", "Android"}, Case{"iOS", "iOS"}, Case{"macOS", "OSX"}, Case{"macOSEditor", "OSX"},
                          Case{"Windows", "Windows"}, Case{"WindowsEditor", "Windows"}, Case{"Linux", "Linux"},
                          Case{"LinuxEditor", "Linux"}, Case{"WebGL", "WebGL"}, Case{"Console", ""}, Case{"Editor", ""}})
        EXPECT_EQ(Assets::GetPlatformForAssetBundles(c.engine), c.folder) << c.engine;
}

TEST_F(BundlePathTest, GetAssetsPathPrefersTheUpdateFolder)
{
    std::filesystem::create_directories(updateFolder() / "Lua");
    std::ofstream(updateFolder() / "Lua" / "Main.lua") << "-- updated";
    EXPECT_EQ(Assets::GetAssetsPath("Lua/Main.lua"), (updateFolder() / "Lua" / "Main.lua").generic_string());
    // This test writes no Other.lua, yet a path under the data folder comes back: the fallback
    // does not depend on finding the file.
    EXPECT_EQ(Assets::GetAssetsPath("Lua/Other.lua"), (dataRoot() / "data" / "Lua" / "Other.lua").generic_string());
    // A path that climbs out of the folder gives an empty text instead of a location.
    EXPECT_EQ(Assets::GetAssetsPath("../../etc/passwd"), "");
}

}  // namespace
