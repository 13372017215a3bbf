// Test fixture for the asset manager and its requests: a fresh engine world and a fresh manager
// of the test's own, folders for the built-in and update copies, and writers for real bundle files
// and manifests.
#pragma once

#include "assets/manager/Assets.h"
#include "assets/manager/AssetsComponent.h"
#include "assets/manifest/Versions.h"
#include "platform/engine/assets/BundleFormat.h"
#include "tests/support/NetFixture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quillborne::Testing {

// One bundle file to write: its assets (path, content, type) and scenes (path, JSON content).
struct BundleSpec {
    std::string name;
    std::vector<std::tuple<std::string, std::string, Engine::AssetType>> assets;
    std::vector<std::pair<std::string, std::string>> scenes;
    std::vector<std::string> children;
    std::uint8_t location = 1;
};

class AssetsTest : public NetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path builtInFolder() const { return dataRoot() / "streaming" / "Bundles"; }
    std::filesystem::path updateFolder() const { return dataRoot() / "persistent" / "Bundles"; }

    // The bundle file's bytes, written to `folder` / name when a folder is given.
    static std::string WriteBundle(const BundleSpec& spec, const std::filesystem::path& folder);
    // A manifest listing the bundles with their file's length and CRC, each asset of a bundle
    // keyed by its directory and file name.
    static Framework::Assets::Versions MakeVersions(const std::vector<BundleSpec>& specs,
                                                   const std::vector<std::string>& bundleBytes,
                                                   std::string ver = "1.0.0");
    // Points the manager at the folders of this test's world (without Initialize) and makes
    // `versions` the manifest of the package and the one in force.
    void UseVersions(const Framework::Assets::Versions& versions);

    // Steps frames until the request is done; false after `frames` frames.
    bool StepUntilDone(const Framework::Assets::AssetRequest& request, int frames = 40);
    bool StepFramesUntil(const std::function<bool()>& done, int frames = 40);

private:
    // Made before each test and gone before its world; a test that needs a fresh start makes
    // another, which is current while it lives.
    std::unique_ptr<Framework::Assets::Assets> m_assets;
};

// A template asset's JSON: one object of that name.
std::string TemplateJson(const std::string& name);
// A scene's JSON: one top-level object of that name.
std::string SceneJson(const std::string& objectName);

}  // namespace Quillborne::Testing
