// WAV headers as a bundle's AudioClip entries are decoded: RIFF/WAVE, "fmt " and "data" chunks.
#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/AudioClip.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

// Decodes the input as an AudioClip entry and aborts on a refusal without an error, an asset of
// another type, no channels or a negative sample count; zero samples pass, so length() runs on
// empty clips too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)Quillborne::Fuzz::FuzzWorld();
    const auto decoded = Engine::AssetDecoder::Decode(Engine::AssetType::AudioClip, "Fuzzed", std::string(Quillborne::Fuzz::AsText(data, size)));
    if (!decoded.asset) {
        if (decoded.error.empty()) std::abort();
        return 0;
    }
    const auto* clip = dynamic_cast<const Engine::AudioClip*>(decoded.asset.get());
    if (clip == nullptr || clip->channels() <= 0 || clip->samples() < 0) std::abort();
    (void)clip->length();
    return 0;
}
