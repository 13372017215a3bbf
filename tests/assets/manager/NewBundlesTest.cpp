// Which bundles of the manifest in force are new: the passes over a patch or the whole
// manifest list the update folder once and must agree with IsNew asked bundle by bundle.
#include "assets/manager/Assets.h"

#include "assets/download/Downloader.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/assets/manager/AssetsFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::AssetsTest;
using ::testing::ElementsAreArray;

// One table of cases drives both the setup and the expectations, so that three answers can be
// compared: IsNew for a single bundle, GetNewFiles for a patch and DownloadAll for the whole
// manifest. SetUp turns each row into manifest entries, a file in the update folder and a
// preference entry. The bundles share one length and CRC, so a row's outcome rests on whether it
// ships and on the state of its copy.
class NewBundlesTest : public AssetsTest {
protected:
    struct Case {
        std::string name;
        bool shipped;          // the package's manifest holds the same entry
        bool copy;             // a file of that name is in the update folder
        std::int64_t copyLength;
        std::string recorded;  // its preference entry; empty for none
        bool isNew;
    };

    void SetUp() override
    {
        AssetsTest::SetUp();
        // Called for the folders alone; the empty manifest is replaced at the end of SetUp.
        UseVersions(Versions{});
        Versions shipped, server;
        shipped.ver = "1.0.0";
        server.ver = "1.1.0";
        Patch patch;
        patch.name = "all";
        std::vector<std::int32_t> files;
        for (const Case& c : cases) {
            BundleRef bundle;
            bundle.name = c.name;
            bundle.len = 6;
            bundle.crc = "0a0b0c0d";
            bundle.location = 1;
            // Taken before AddBundle, so the current size is the index this bundle is about to
            // get.
            files.push_back(static_cast<std::int32_t>(server.bundles.size()));
            server.AddBundle(bundle);
            if (c.shipped) shipped.AddBundle(bundle);
            // Without a copy, the row's length and recorded CRC are not used.
            if (!c.copy) continue;
            const auto file = updateFolder() / c.name;
            // Names such as sub/folder/checked.bundle need their folders first, as an ofstream
            // does not create them.
            std::filesystem::create_directories(file.parent_path());
            // Filler of the row's length: 5 bytes against the manifest's 6 make short.bundle new
            // although its recorded CRC matches.
            std::ofstream(file, std::ios::binary) << std::string(static_cast<std::size_t>(c.copyLength), 'x');
            if (!c.recorded.empty()) Engine::PlayerPrefs::SetString(file.string(), c.recorded);
        }
        patch.files = files;
        server.AddPatch(std::move(patch));
        Assets::Current().buildinVersions = shipped;
        Assets::Current().currentVersions = server;
    }

    // Five rows are new. A copy that is too long (7 bytes) counts as new just like one that is too
    // short.
    const std::vector<Case> cases{
        {"missing.bundle", false, false, 0, "", true},
        {"checked.bundle", false, true, 6, "0a0b0c0d", false},
        {"sub/folder/checked.bundle", false, true, 6, "0a0b0c0d", false},
        {"capitals.bundle", false, true, 6, "0A0B0C0D", false},
        {"unrecorded.bundle", false, true, 6, "", true},
        {"other-crc.bundle", false, true, 6, "ffffffff", true},
        {"short.bundle", false, true, 5, "0a0b0c0d", true},
        {"sub/short.bundle", false, true, 7, "0a0b0c0d", true},
        {"shipped.bundle", true, false, 0, "", false},
    };
};

TEST_F(NewBundlesTest, APassOverTheManifestAgreesWithIsNewBundleByBundle)
{
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const BundleRef* bundle = Assets::Current().currentVersions->GetBundle(c.name);
        ASSERT_NE(bundle, nullptr) << c.name;
        EXPECT_EQ(Assets::IsNew(*bundle), c.isNew) << c.name;
        if (c.isNew) expected.push_back(c.name);
    }
    std::vector<std::string> ofPatch;
    for (const BundleRef& bundle : Assets::GetNewFiles("all")) ofPatch.push_back(bundle.name.Str());
    // The comparison includes the order, so the pass has to keep the manifest's order.
    EXPECT_THAT(ofPatch, ElementsAreArray(expected));

    std::shared_ptr<Downloader> batch;
    ASSERT_TRUE(Assets::DownloadAll(batch));
    std::vector<std::string> fetched;
    for (const auto& download : batch->downloads())
        fetched.push_back(std::filesystem::relative(download->filename(), updateFolder()).generic_string());
    EXPECT_THAT(fetched, ElementsAreArray(expected));
}

TEST_F(NewBundlesTest, WithoutAnUpdateFolderEveryBundleNotShippedIsNew)
{
    // The preference entries stay behind, so checked.bundle still has a matching CRC on record;
    // without its file it is new all the same. Only shipped.bundle is left out.
    std::filesystem::remove_all(updateFolder());
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (!c.shipped) expected.push_back(c.name);
    std::vector<std::string> ofPatch;
    for (const BundleRef& bundle : Assets::GetNewFiles("all")) ofPatch.push_back(bundle.name.Str());
    EXPECT_THAT(ofPatch, ElementsAreArray(expected));
}

}  // namespace
