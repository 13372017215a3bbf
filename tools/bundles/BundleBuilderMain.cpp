// quill_bundle_builder <bundles.json> <built-in folder> [<server folder>]: run by the build to
// make the sample bundles and their manifest.
// quill_bundle_builder --update <update.json> <bundles.json> <server folder>: a later server
// version of them (the installed package is not written).
#include "tools/bundles/BundleBuilder.h"

#include "platform/engine/Debug.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    const bool update = argc == 5 && std::string_view(argv[1]) == "--update";
    if (!update && (argc < 3 || argc > 4)) {
        std::fprintf(stderr,
                     "usage: %s <bundles.json> <built-in folder> [<server folder>]\n"
                     "       %s --update <update.json> <bundles.json> <server folder>\n",
                     argv[0], argv[0]);
        return 2;
    }
    // The builder reports its own faults once, below.
    Engine::Debug::SetConsoleEcho(false);
    Quillborne::Tools::BundleBuildOptions options;
    if (update) {
        options = {argv[3], {}, argv[4], argv[2]};
    } else {
        options = {argv[1], argv[2], argc == 4 ? argv[3] : "", {}};
    }
    Quillborne::Tools::BundleBuilder builder(std::move(options));
    if (!builder.Run()) {
        std::fprintf(stderr, "quill_bundle_builder: %s\n", builder.error().c_str());
        return 1;
    }
    const auto& versions = builder.versions();
    std::printf("quill_bundle_builder: version %s, %zu bundles, %zu assets, %zu patches\n", versions.ver.c_str(),
                versions.bundles.size(), versions.assets.size(), versions.patches.size());
    return 0;
}
