// The world's virtual mixer: knows every audio source of the world, steps the playing ones
// once a frame on the game clock, and tells tests what plays and where.
#pragma once

#include "platform/engine/World.h"

#include <string>
#include <vector>

namespace Engine {

class AudioSource;

class AudioMixer final : public WorldExtension {
public:
    // One playing or paused source as the mixer sees it.
    struct Voice {
        const AudioSource* source = nullptr;
        std::string clip;
        float time = 0;
        float volume = 0;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        bool mute = false;
    };

    explicit AudioMixer(World& world);
    ~AudioMixer() override;

    // The mixer of the current world; null when there is none.
    static AudioMixer* Current();

    // Sources playing or paused, in the order they were made.
    std::vector<Voice> Voices() const;
    // Sources that sound now: playing, not muted, volume above 0.
    int AudibleCount() const;
    std::size_t SourceCount() const { return m_sources.size(); }

    void OnFrame() override;

private:
    friend class AudioSource;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);

    std::vector<AudioSource*> m_sources;
};

}  // namespace Engine
