// A sound clip: its format and length, read from a WAV file's RIFF header (the stand-in plays
// no sound, so the samples themselves are not kept).
#pragma once

#include "platform/engine/assets/Asset.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class AudioClip : public Asset {
public:
    static constexpr AssetType AssetKind = AssetType::AudioClip;

    // `samples` counts sample frames per channel.
    AudioClip(std::string name, int samples, int channels, int frequency);
    // None, with `error` set, unless the bytes are a RIFF/WAVE file with a PCM (8, 16, 24 or
    // 32 bits) or float (32 or 64 bits) "fmt " chunk whose fields agree and a "data" chunk
    // that lies inside the file.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view wav, std::string& error);

    int samples() const { return m_samples; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    // Seconds.
    float length() const { return m_frequency > 0 ? static_cast<float>(static_cast<double>(m_samples) / m_frequency) : 0; }

private:
    void ReleaseContent() override;
    int m_samples;
    int m_channels;
    int m_frequency;
};

}  // namespace Engine
