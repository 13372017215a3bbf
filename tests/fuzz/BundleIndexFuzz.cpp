// The index entry of a bundle ("bundle.json"): what it lists, and the path rules it enforces.
#include "platform/engine/assets/BundleFormat.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto index = Engine::BundleIndex::Parse(Quillborne::Fuzz::AsText(data, size), error);
    if (!index) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& entry : index->assets)
        if (!Engine::BundleFormat::IsSafeEntryPath(entry.path)) std::abort();
    for (const auto& scene : index->scenes) {
        if (!Engine::BundleFormat::IsSafeEntryPath(scene)) std::abort();
        (void)Engine::BundleFormat::SceneNameOf(scene);
    }
    // What the index writer makes of it reads back as the same index.
    const auto again = Engine::BundleIndex::Parse(index->ToJson(), error);
    if (!again || again->ToJson() != index->ToJson()) std::abort();
    return 0;
}
