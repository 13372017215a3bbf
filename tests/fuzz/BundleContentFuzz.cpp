// Bundle entries behind a sound archive and index: a fuzzed archive seldom gets past the zip
// checks, so here the input is cut at each "\n=====\n" into entries, the first byte of each
// giving its type, packed by the bundle writer and opened from memory as a download is, and
// every asset and scene loaded.
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AssetBundleWriter.h"
#include "tests/fuzz/FuzzWorld.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::string_view kSeparator = "\n=====\n";
constexpr std::size_t kMaxEntries = 8;

void Pack(Engine::AssetBundleWriter& writer, std::size_t index, std::string_view part)
{
    using Engine::AssetType;
    static constexpr std::array<AssetType, 6> kTypes{AssetType::Text, AssetType::Config, AssetType::SceneObjectTemplate,
                                                     AssetType::Texture, AssetType::AudioClip, AssetType::Bytes};
    if (part.empty()) return;
    const auto kind = static_cast<unsigned char>(part.front()) % (kTypes.size() + 1);
    std::string content(part.substr(1));
    const std::string stem = "Assets/Fuzz/entry" + std::to_string(index);
    if (kind == kTypes.size()) {
        (void)writer.AddScene(stem + ".scene", std::move(content));
    } else {
        (void)writer.AddBytes(stem + ".asset", std::move(content), kTypes[kind]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::World& world = Quillborne::Fuzz::FuzzWorld();
    std::string_view rest = Quillborne::Fuzz::AsText(data, size);
    Engine::AssetBundleWriter writer;
    // Stored, not deflated: a deflate stream per entry would cost more than the whole read.
    writer.SetCompressed(false);
    for (std::size_t index = 0; index < kMaxEntries && !rest.empty(); ++index) {
        const std::size_t cut = rest.find(kSeparator);
        Pack(writer, index, rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + kSeparator.size());
    }
    auto bytes = writer.ToBytes();
    if (!bytes) std::abort();  // the writer takes any content under its own paths
    const auto bundle = Engine::AssetBundle::LoadFromMemory(std::move(*bytes), "fuzzed.bundle");
    if (!bundle) std::abort();  // and the reader takes what the writer made
    for (const std::string& path : bundle->GetAllAssetNames()) (void)bundle->LoadAsset(path);
    for (const std::string& scene : bundle->GetAllScenePaths()) {
        std::string error;
        if (const auto trees = bundle->ReadScene(scene, error)) {
            for (const auto& tree : *trees)
                if (Engine::SceneObject* made = tree.Build(world, nullptr, tree.name)) world.Destroy(made);
        }
    }
    bundle->Unload(true);
    world.Step(0.125f);
    return 0;
}
