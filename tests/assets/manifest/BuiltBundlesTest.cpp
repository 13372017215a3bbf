// The sample bundles and manifests that the build makes from data/bundles/bundles.json.
#include "assets/manifest/Versions.h"

#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/AssetBundle.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace Quillborne::Framework::Assets::Testing {
namespace {

namespace fs = std::filesystem;

// What the build left on disk is checked here from both ends: the manifests are read with
// Versions::Load, and their entries are compared with the real files' lengths, CRCs and contents.
// The tests only read the built folders, so they can run in any order. Only the last one opens the
// bundles as engine objects, which is why it alone uses an engine world.
const fs::path BuiltIn = fs::path(QUILL_BUILT_DATA_DIR) / "streaming" / "Bundles";
// Holds the files of all the manifest's bundles, while the built-in folder lacks those that do not
// ship, so bundle contents are read from here.
const fs::path Server = fs::path(QUILL_BUILT_DATA_DIR) / "server" / "Linux";

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Crc32Of(const std::string& bytes)
{
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    // Eight lower-case hex digits and the terminator. The zero padding matters for the comparison
    // with the manifest's text: 0xa0b0c0d has to read 0a0b0c0d.
    char text[9];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
    return text;
}

// On failure it records the error and returns an empty manifest, so that the missing result is
// never dereferenced.
Versions LoadOrFail(const fs::path& file, bool outside)
{
    auto result = Versions::Load(file, outside);
    EXPECT_TRUE(result) << result.error;
    return result ? std::move(*result.versions) : Versions{};
}

TEST(BuiltBundlesTest, TheBuiltInManifestDescribesTheSampleBundles)
{
    const Versions versions = LoadOrFail(BuiltIn / "versions.bundle", false);
    EXPECT_EQ(versions.ver, "1.0.0");
    ASSERT_EQ(versions.bundles.size(), 5u);
    const BundleRef* common = versions.GetBundle("common.bundle");
    const BundleRef* ui = versions.GetBundle("ui/main.bundle");
    const BundleRef* audio = versions.GetBundle("audio.bundle");
    const BundleRef* extra = versions.GetBundle("extra.bundle");
    // The table packer's bundle, shipped as it was made.
    const BundleRef* tables = versions.GetBundle("tables/table_json_config.bundle");
    // Ends the test on a failed lookup, before the pointers are dereferenced below.
    ASSERT_TRUE(common && ui && audio && extra && tables);
    EXPECT_EQ(tables->location, 1);
    EXPECT_TRUE(tables->children.ToVector().empty());
    EXPECT_EQ(common->location, 1);
    EXPECT_EQ(ui->location, 1);
    EXPECT_EQ(audio->location, 1);
    // Listed in the manifest but not shipped, which is why GetFilesInBuild gives 4 of the 5
    // bundles below.
    EXPECT_EQ(extra->location, 0);
    EXPECT_TRUE(audio->children.ToVector().empty());
    // Children are stored as bundle ids, not names.
    EXPECT_EQ(ui->children.ToVector(), std::vector<std::int32_t>{common->id});
    EXPECT_EQ(extra->children.ToVector(), std::vector<std::int32_t>{common->id});
    ASSERT_EQ(versions.GetFiles("extra").size(), 1u);
    EXPECT_EQ(versions.GetFiles("extra")[0].name, "extra.bundle");
    EXPECT_EQ(versions.GetFilesInBuild().size(), 4u);
}

TEST(BuiltBundlesTest, EachBundleFileHasTheLengthAndCrcItsEntryGives)
{
    const Versions versions = LoadOrFail(BuiltIn / "versions.bundle", false);
    for (const BundleRef& bundle : versions.bundles) {
        SCOPED_TRACE(bundle.name.Str());
        const std::string bytes = ReadFile(Server / bundle.name.View());
        EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), bundle.len);
        EXPECT_EQ(Crc32Of(bytes), bundle.crc);
        EXPECT_EQ(bundle.hash.size(), 32u);
        // Only the bundles that ship are in the built-in folder, byte for byte the same.
        const fs::path shipped = BuiltIn / bundle.name.View();
        // Works in both directions: a shipped bundle must be there, and one that does not ship
        // must be absent.
        EXPECT_EQ(fs::exists(shipped), bundle.location == 1);
        if (bundle.location == 1) {
            EXPECT_EQ(ReadFile(shipped), bytes);
        }
    }
}

TEST(BuiltBundlesTest, TheServerManifestIsTheSameContentAndReadsAsShipped)
{
    EXPECT_EQ(ReadFile(Server / "versions.bundle"), ReadFile(BuiltIn / "versions.bundle"));
    const Versions server = LoadOrFail(Server / "versions.bundle", true);
    // Loaded with `outside` set, the same manifest counts each bundle as part of the build,
    // extra.bundle included: 5 here against 4 when it is loaded without.
    EXPECT_EQ(server.GetFilesInBuild().size(), server.bundles.size());
}

class BuiltBundlesWorldTest : public EngineTest {};

TEST_F(BuiltBundlesWorldTest, EveryAssetPathOfTheManifestLoadsFromItsBundle)
{
    const Versions versions = LoadOrFail(BuiltIn / "versions.bundle", false);
    // Filled in the order of versions.bundles, because an asset's bundle number is used as an
    // index into it below.
    std::vector<std::shared_ptr<Engine::AssetBundle>> open;
    for (const BundleRef& bundle : versions.bundles) {
        open.push_back(Engine::AssetBundle::LoadFromFile((Server / bundle.name.View()).string()));
        ASSERT_NE(open.back(), nullptr) << bundle.name;
    }
    for (const AssetRef& asset : versions.assets) {
        const std::string path = versions.GetAssetPath(asset);
        // Must come before the cast, which would turn a negative number into a huge index.
        ASSERT_GE(asset.bundle, 0) << path;
        const auto& bundle = open[static_cast<std::size_t>(asset.bundle)];
        // A manifest path may name an asset or a scene, and a bundle looks these up separately.
        const bool found = bundle->Contains(path) || bundle->FindScene(path).has_value();
        EXPECT_TRUE(found) << path << " is not in " << versions.bundles[static_cast<std::size_t>(asset.bundle)].name;
    }
    // Relies on the first bundle of the manifest being the one that holds the welcome text.
    auto welcome = open[0]->LoadAsset<Engine::TextAsset>("Assets/Res/AssetBundle/FileBundle/Text/Welcome.txt");
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->text(), "Welcome to Quillborne.\n");
    // Comes after the last use of `welcome`, which was loaded from one of these bundles.
    for (auto& bundle : open) bundle->Unload(true);
}

}  // namespace
}  // namespace Quillborne::Framework::Assets::Testing
