// A manifest as the start-up check receives it from the server (every bundle outside the
// package), walked the way the check then uses it: asset keys and their bundles, each bundle's
// dependencies, every patch's files, and which of them the built-in manifest already holds.
#include "assets/manifest/Versions.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

using namespace Quillborne::Framework::Assets;

namespace {

// The package's own manifest, against which a server manifest's bundles count as new or not.
const Versions& BuiltIn()
{
    static const Versions builtIn = [] {
        Versions versions;
        BundleRef bundle;
        bundle.name = "common.bundle";
        bundle.len = 4096;
        bundle.crc = "0123ABCD";
        bundle.location = BundleRef::InBuild;
        versions.AddBundle(bundle);
        return versions;
    }();
    return builtIn;
}

bool InList(std::int32_t position, std::size_t count)
{
    return position >= 0 && static_cast<std::size_t>(position) < count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto read = Versions::Read(Quillborne::Fuzz::AsText(data, size), true);
    if (!read) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    // Taken over as the manager takes it: moved into the manifest in force.
    const Versions current = std::move(*read.versions);
    const std::size_t bundleCount = current.bundles.size();
    for (const BundleRef& bundle : current.bundles) {
        if (bundle.location != BundleRef::InBuild) std::abort();  // a server manifest ships nothing
        for (std::int32_t child : bundle.children)
            if (InList(child, bundleCount)) (void)current.bundles[static_cast<std::size_t>(child)].name.Str();
        if (current.GetBundle(bundle.name) == nullptr) std::abort();
    }
    for (const AssetRef& asset : current.assets) {
        const std::string key = current.GetAssetPath(asset);
        if (!key.empty() && InList(asset.bundle, bundleCount)) (void)current.bundles[static_cast<std::size_t>(asset.bundle)].name.Str();
    }
    for (const Patch& patch : current.patches) {
        if (current.GetPatch(patch.name) == nullptr) std::abort();
        for (const BundleRef& bundle : current.GetFiles(patch.name)) (void)BuiltIn().Contains(bundle);
    }
    for (const BundleRef& bundle : current.GetFiles("")) (void)BuiltIn().Contains(bundle);
    (void)current.GetFilesInBuild();
    return 0;
}
