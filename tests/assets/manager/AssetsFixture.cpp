// The asset manager fixture.
#include "tests/assets/manager/AssetsFixture.h"

#include "assets/download/Utility.h"
#include "platform/engine/assets/AssetBundleWriter.h"

#include <fstream>
#include <map>

namespace Quillborne::Testing {

namespace Res = Framework::Assets;

void AssetsTest::SetUp()
{
    NetTest::SetUp();
    m_assets = std::make_unique<Res::Assets>();
}

void AssetsTest::TearDown()
{
    // Destroys the manager while the base fixture's environment still stands, the reverse of
    // SetUp.
    m_assets.reset();
    NetTest::TearDown();
}

// Packs the spec into bundle bytes and returns them, and also writes them to the folder unless
// that is empty. If packing fails, the test is marked failed and an empty string comes back.
std::string AssetsTest::WriteBundle(const BundleSpec& spec, const std::filesystem::path& folder)
{
    Engine::AssetBundleWriter writer;
    // EXPECT is used because ASSERT macros can't be used in a function that returns a value.
    for (const auto& [path, content, type] : spec.assets) EXPECT_TRUE(writer.AddText(path, content, type)) << writer.lastError();
    for (const auto& [path, content] : spec.scenes) EXPECT_TRUE(writer.AddScene(path, content)) << writer.lastError();
    std::optional<std::string> bytes = writer.ToBytes();
    EXPECT_TRUE(bytes.has_value()) << writer.lastError();
    if (!bytes) return {};
    if (!folder.empty()) {
        // A bundle name may contain a folder, as in "ui/main.bundle", so the parent of the full
        // path is created and not just the folder passed in.
        std::filesystem::create_directories((folder / spec.name).parent_path());
        std::ofstream(folder / spec.name, std::ios::binary) << *bytes;
    }
    return *bytes;
}

// Builds a manifest whose bundle positions follow the order of the specs. bundleBytes needs an
// entry for each spec, because length and CRC are taken from the same index.
Res::Versions AssetsTest::MakeVersions(const std::vector<BundleSpec>& specs, const std::vector<std::string>& bundleBytes,
                                       std::string ver)
{
    Res::Versions versions;
    versions.ver = std::move(ver);
    std::map<std::string, std::int32_t> positions;
    // Positions are collected in a pass of their own so that a bundle can name a child listed
    // after it, as ui.bundle at 0 does with common.bundle at 1. For a repeated name the later
    // position wins.
    for (std::size_t i = 0; i < specs.size(); ++i) positions[specs[i].name] = static_cast<std::int32_t>(i);
    std::map<std::string, std::int32_t> dirs;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        Res::BundleRef bundle;
        bundle.name = specs[i].name;
        bundle.len = static_cast<std::int64_t>(bundleBytes[i].size());
        bundle.crc = Res::Utility::GetCRC32Hash(std::string_view(bundleBytes[i]));
        bundle.hash = bundle.crc;
        bundle.location = specs[i].location;
        bundle.id = static_cast<std::int32_t>(i);
        std::vector<std::int32_t> children;
        // A child that is not among the specs makes at() throw.
        for (const std::string& child : specs[i].children) children.push_back(positions.at(child));
        bundle.children = children;
        versions.AddBundle(bundle);
        for (const auto& [path, content, type] : specs[i].assets) {
            // Splits at the last slash: "Assets/Res/UI/Main.vorplat" gives the directory
            // "Assets/Res/UI" and the name "Main.vorplat".
            const auto slash = path.rfind('/');
            const std::string dir = path.substr(0, slash);
            // A directory is listed once, and its index is shared by assets and scenes of all the
            // bundles.
            if (!dirs.contains(dir)) {
                dirs[dir] = static_cast<std::int32_t>(versions.dirs.size());
                versions.dirs.push_back(dir);
            }
            Res::AssetRef asset;
            asset.name = path.substr(slash + 1);
            // Uses the loop index and not the lookup by name, so two bundles of one name each keep
            // their own assets.
            asset.bundle = static_cast<std::int32_t>(i);
            asset.dir = dirs[dir];
            versions.AddAsset(asset);
        }
        for (const auto& [path, content] : specs[i].scenes) {
            const auto slash = path.rfind('/');
            const std::string dir = path.substr(0, slash);
            if (!dirs.contains(dir)) {
                dirs[dir] = static_cast<std::int32_t>(versions.dirs.size());
                versions.dirs.push_back(dir);
            }
            Res::AssetRef asset;
            asset.name = path.substr(slash + 1);
            asset.bundle = static_cast<std::int32_t>(i);
            asset.dir = dirs[dir];
            versions.AddAsset(asset);
        }
    }
    return versions;
}

void AssetsTest::UseVersions(const Res::Versions& versions)
{
    Res::AssetsComponent::Instance();
    Res::Assets& manager = Res::Assets::Current();
    manager.basePath = builtInFolder().string() + "/";
    manager.updatePath = updateFolder().string() + "/";
    std::filesystem::create_directories(builtInFolder());
    std::filesystem::create_directories(updateFolder());
    // Both manifests are the same, so no bundle counts as changed against the package.
    manager.buildinVersions = versions;
    manager.currentVersions = versions;
    Res::Assets::ReloadVersions(versions);
}

bool AssetsTest::StepUntilDone(const Res::AssetRequest& request, int frames)
{
    return StepFramesUntil([&request] { return request.isDone(); }, frames);
}

// Tests the condition before each frame, so one that already holds costs no Step, and once more
// after the last frame. False means the frames ran out.
bool AssetsTest::StepFramesUntil(const std::function<bool()>& done, int frames)
{
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

// The name goes into the JSON as it is, so it must not contain quotes or backslashes.
std::string TemplateJson(const std::string& name) { return R"({"name": ")" + name + R"("})"; }

std::string SceneJson(const std::string& objectName) { return R"([{"name": ")" + objectName + R"("}])"; }

}  // namespace Quillborne::Testing
