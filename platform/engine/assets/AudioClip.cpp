// Audio clips from WAV headers.
#include "platform/engine/assets/AudioClip.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace Engine {

namespace {

// Reads a WAV file's chunks to learn its frame count, channels and sample rate, without decoding
// or keeping the samples. FromWav walks the chunks up to "data", then has CheckFormat vet the
// header before it divides by the block size.
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Starts at the highest byte and shifts downwards: 44 AC 00 00 gives 0xAC44, which is 44100. The
// caller must have checked that `count` bytes, at most four, exist at `at`.
std::uint32_t Little(std::string_view bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// Returns null for a usable format, otherwise the reason.
const char* CheckFormat(const Format& f)
{
    if (f.tag == kPcm) {
        if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32) return "the WAV file has an unsupported PCM sample size";
    } else if (f.tag == kFloat) {
        if (f.bits != 32 && f.bits != 64) return "the WAV file has an unsupported float sample size";
    } else {
        return "the WAV file is neither PCM nor float";
    }
    if (f.channels == 0 || f.rate == 0) return "the WAV header gives no channels or no sample rate";
    // For 16-bit stereo at 44100 Hz the block must be 2 * 2 = 4 bytes and the byte rate 176400.
    // The 64-bit product cannot wrap. Passing this also proves blockAlign is not zero, which the
    // division in FromWav relies on.
    if (f.blockAlign != f.channels * (f.bits / 8u) || f.byteRate != std::uint64_t{f.rate} * f.blockAlign)
        return "the WAV header's block size or byte rate disagrees with its format";
    if (f.rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) return "the WAV sample rate is out of range";
    return nullptr;
}

}  // namespace

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : Asset(std::move(name), AssetType::AudioClip), m_samples(samples), m_channels(channels), m_frequency(frequency)
{
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string_view wav, std::string& error)
{
    if (wav.size() < 12 || wav.substr(0, 4) != "RIFF" || wav.substr(8, 4) != "WAVE") {
        error = "the content is not a RIFF/WAVE file";
        return nullptr;
    }
    // The RIFF size leaves out the first eight bytes; adding them in 64 bits avoids wrapping.
    // Bytes beyond the declared end are ignored.
    const std::uint64_t declared = std::uint64_t{Little(wav, 4, 4)} + 8;
    if (declared > wav.size()) {
        error = "the WAV file is shorter than its RIFF header says";
        return nullptr;
    }
    const auto end = static_cast<std::size_t>(declared);
    std::optional<Format> format;
    std::optional<std::uint32_t> dataBytes;
    for (std::size_t at = 12; at + 8 <= end;) {
        const std::string_view id = wav.substr(at, 4);
        const std::uint32_t size = Little(wav, at + 4, 4);
        const std::size_t body = at + 8;
        // Subtracting is safe because the loop condition keeps `body` within `end`, whereas adding
        // `size` to `body` could overflow where size_t is 32 bits.
        if (size > end - body) {
            error = "the WAV chunk \"" + std::string(id) + "\" runs past the end of the file";
            return nullptr;
        }
        if (id == "fmt ") {
            // The fields read below fill the first 16 bytes of the chunk.
            if (format || size < 16) {
                error = "the WAV file has a repeated or short \"fmt \" chunk";
                return nullptr;
            }
            Format f;
            f.tag = static_cast<std::uint16_t>(Little(wav, body, 2));
            f.channels = static_cast<std::uint16_t>(Little(wav, body + 2, 2));
            f.rate = Little(wav, body + 4, 4);
            f.byteRate = Little(wav, body + 8, 4);
            f.blockAlign = static_cast<std::uint16_t>(Little(wav, body + 12, 2));
            f.bits = static_cast<std::uint16_t>(Little(wav, body + 14, 2));
            // The extensible form names the real format at the start of its sub-format GUID.
            if (f.tag == kExtensible) f.tag = size >= 40 ? static_cast<std::uint16_t>(Little(wav, body + 24, 2)) : 0;
            // An extensible chunk under 40 bytes arrives with tag 0, which CheckFormat refuses.
            format = f;
        } else if (id == "data") {
            if (!format) {
                error = "the WAV \"data\" chunk comes before its \"fmt \" chunk";
                return nullptr;
            }
            dataBytes = size;
            // Chunks after "data" are never looked at.
            break;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1u);
    }
    if (!format || !dataBytes) {
        error = "the WAV file lacks its \"fmt \" or \"data\" chunk";
        return nullptr;
    }
    if (const char* why = CheckFormat(*format)) {
        error = why;
        return nullptr;
    }
    // Counts whole frames, one sample for each channel; a partial frame at the end is dropped. Ten
    // data bytes with 4-byte blocks give 2 frames.
    const std::uint32_t frames = *dataBytes / format->blockAlign;
    if (frames > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        error = "the WAV file is too long";
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(frames), format->channels,
                                       static_cast<int>(format->rate));
}

// The clip holds only these numbers, so releasing it means zeroing them.
void AudioClip::ReleaseContent()
{
    m_samples = 0;
    m_channels = 0;
    m_frequency = 0;
}

}  // namespace Engine
