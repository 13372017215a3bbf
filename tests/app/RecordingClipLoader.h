// Test helpers of the app tests that play or read sample content: a clip loader whose clips load
// at once and which keeps the names asked for, and a whole-file read.
#pragma once

#include "platform/engine/assets/AudioClip.h"
#include "services/audio/IAudioClipLoader.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Quillborne::App::Testing {

class RecordingClipLoader final : public Framework::Audio::IAudioClipLoader {
public:
    std::uint64_t LoadClip(const std::string& soundName, Framework::Audio::AudioClipLoaded completed) override
    {
        asked.push_back(soundName);
        completed(std::make_shared<Engine::AudioClip>(soundName, 8000, 1, 8000));
        return ++m_requests;
    }
    void ReleaseClip(std::uint64_t) override {}

    std::vector<std::string> asked;

private:
    std::uint64_t m_requests = 0;
};

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Quillborne::App::Testing
