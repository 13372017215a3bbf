// quill_bundle_builder <bundles.json> <built-in folder> [<server folder>] [--with <name> <file>]...:
// run by the build to make the sample bundles and their manifest; each --with adds an
// in-package bundle another tool made (the table bundle) as it is.
// quill_bundle_builder --update <update.json> <bundles.json> <server folder> [--with <name> <file>]...:
// a later server version of them (the installed package is not written).
#include "tools/bundles/BundleBuilder.h"

#include "platform/engine/Debug.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    Quillborne::Tools::BundleBuildOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--with" && i + 2 < argc) {
            options.prebuilt.push_back({argv[i + 1], argv[i + 2]});
            i += 2;
            continue;
        }
        args.emplace_back(argv[i]);
    }
    const bool update = args.size() == 4 && args[0] == "--update";
    if (!update && (args.size() < 2 || args.size() > 3 || args[0].starts_with("--"))) {
        std::fprintf(stderr,
                     "usage: %s <bundles.json> <built-in folder> [<server folder>] [--with <name> <file>]...\n"
                     "       %s --update <update.json> <bundles.json> <server folder> [--with <name> <file>]...\n",
                     argv[0], argv[0]);
        return 2;
    }
    // The builder reports its own faults once, below.
    Engine::Debug::SetConsoleEcho(false);
    if (update) {
        options.description = args[2];
        options.serverFolder = args[3];
        options.update = args[1];
    } else {
        options.description = args[0];
        options.builtInFolder = args[1];
        if (args.size() == 3) options.serverFolder = args[2];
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
