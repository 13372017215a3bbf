// Small manifests the manifest tests share: the parts of a valid one to start from (tests
// change a part, then build), and the manifest they build.
#pragma once

#include "assets/manifest/Versions.h"

#include <string>
#include <vector>

namespace Quillborne::Framework::Assets::Testing {

inline BundleRef SampleBundle(std::string name, std::int64_t len, std::string crc, std::uint8_t location = 1,
                              std::vector<std::int32_t> children = {})
{
    BundleRef bundle;
    bundle.hash = "h-" + name;
    bundle.name = name;
    bundle.len = len;
    bundle.crc = crc;
    bundle.location = location;
    bundle.children = children;
    return bundle;
}

inline Patch SamplePatch(std::string name, std::vector<std::int32_t> files)
{
    Patch patch;
    patch.name = name;
    patch.files = files;
    return patch;
}

struct ManifestParts {
    std::string ver = "1.2.3";
    std::vector<std::string> dirs;
    std::vector<std::string> activeVariants;
    std::vector<AssetRef> assets;
    std::vector<BundleRef> bundles;
    std::vector<Patch> patches;

    Versions Build() const
    {
        Versions versions;
        versions.ver = ver;
        versions.dirs = dirs;
        versions.activeVariants = activeVariants;
        for (const auto& asset : assets) versions.AddAsset(asset);
        for (const auto& bundle : bundles) versions.AddBundle(bundle);
        for (const auto& patch : patches) versions.AddPatch(patch);
        return versions;
    }
};

// Two directories, three assets (one in no bundle), three bundles with dependencies, two
// patches and a variant: every list holds something.
inline ManifestParts SampleParts()
{
    ManifestParts parts;
    parts.dirs = {"Assets/Res/UI", "Assets/Res/Config"};
    parts.activeVariants = {"hd"};
    parts.assets = {{"Main.vorplat", 0, 0}, {"AppConfig.json", 1, 1}, {"Loose.txt", -1, 1}};
    parts.bundles = {SampleBundle("ui.bundle", 1234, "0A1B2C3D", 1, {1}), SampleBundle("config.bundle", 99, "deadbeef", 1),
                     SampleBundle("dlc/extra.bundle", 5000, "CAFEF00D", 0, {0, 1})};
    parts.patches = {SamplePatch("base", {0, 1}), SamplePatch("extra", {2})};
    return parts;
}

inline Versions SampleVersions() { return SampleParts().Build(); }

}  // namespace Quillborne::Framework::Assets::Testing
