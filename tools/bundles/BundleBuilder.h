// The build-time bundle builder: turns a readable description of the content (bundles with
// their source files, dependencies and patches) into the bundle files and the version manifest
// "versions.bundle" that the asset system reads.
#pragma once

#include "assets/manifest/Versions.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Quillborne::Tools {

struct BundleBuildOptions {
    // The description (bundles.json); its "source" paths are relative to its folder.
    std::filesystem::path description;
    // The built-in folder of the installed package: the bundles that ship and the manifest.
    std::filesystem::path builtInFolder;
    // The server's folder for one platform: every bundle and the manifest. Empty: not written.
    std::filesystem::path serverFolder;
    // A later server version of the description (update.json): its "version", its "replace"
    // (asset path to a new source, relative to its own folder; each must change the bytes) and
    // its "patches" (when given) take the description's place. With it only the server folder
    // is written: the installed package stays the description's.
    std::filesystem::path update;
    // In-package bundles another build tool made (the table bundle): each is shipped and
    // served byte for byte under its name, and its index's assets and scenes are listed in the
    // manifest behind the described bundles.
    struct Prebuilt {
        std::string name;
        std::filesystem::path file;
    };
    std::vector<Prebuilt> prebuilt;
};

class BundleBuilder {
public:
    explicit BundleBuilder(BundleBuildOptions options) : m_options(std::move(options)) {}

    // Checks the whole description before anything is written: a bad one leaves the output
    // folders as they were. False with error() telling why.
    bool Run();

    const std::string& error() const { return m_error; }
    // The manifest written by the last successful run.
    const Framework::Assets::Versions& versions() const { return m_versions; }

private:
    BundleBuildOptions m_options;
    Framework::Assets::Versions m_versions;
    std::string m_error;
};

}  // namespace Quillborne::Tools
