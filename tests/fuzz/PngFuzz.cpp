// PNG headers as a bundle's Texture entries are decoded: signature and IHDR chunk.
#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/Texture2D.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

// Hands the input to the asset decoder as a Texture entry and aborts unless the decoder either
// refuses with a non-empty error or returns an asset that really is a Texture2D with positive
// width and height.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)Quillborne::Fuzz::FuzzWorld();
    const auto decoded = Engine::AssetDecoder::Decode(Engine::AssetType::Texture, "Fuzzed", std::string(Quillborne::Fuzz::AsText(data, size)));
    if (!decoded.asset) {
        if (decoded.error.empty()) std::abort();
        return 0;
    }
    const auto* texture = dynamic_cast<const Engine::Texture2D*>(decoded.asset.get());
    if (texture == nullptr || texture->width() <= 0 || texture->height() <= 0) std::abort();
    return 0;
}
