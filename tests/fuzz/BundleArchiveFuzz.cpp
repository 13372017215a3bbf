// A downloaded bundle opened from memory as the asset system opens one: the zip archive, its
// index, then every asset and scene it lists loaded by type, and the bundle unloaded with what
// it made.
#include "platform/engine/assets/AssetBundle.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::World& world = Quillborne::Fuzz::FuzzWorld();
    const auto bundle = Engine::AssetBundle::LoadFromMemory(std::string(Quillborne::Fuzz::AsText(data, size)), "fuzzed.bundle");
    if (!bundle) return 0;
    for (const std::string& path : bundle->GetAllAssetNames()) (void)bundle->LoadAsset(path);
    for (const std::string& scene : bundle->GetAllScenePaths()) {
        std::string error;
        (void)bundle->ReadScene(scene, error);
    }
    bundle->Unload(true);
    world.Step(0.125f);
    return 0;
}
