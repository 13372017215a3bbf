// Test support for the audio module: a clip loader that completes at once or when told, and
// records how often each request was released; a component that steps the module in the
// frame's update pass, after the world's tweens and mixer, as the boot object does.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"
#include "services/audio/AudioManager.h"
#include "services/audio/IAudioClipLoader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::Audio::Samples {

inline std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, float seconds)
{
    return std::make_shared<Engine::AudioClip>(name, static_cast<int>(seconds * 8000), 1, 8000);
}

class FakeClipLoader final : public IAudioClipLoader {
public:
    struct Request {
        std::string name;
        AudioClipLoaded completed;
        bool done = false;
        int releases = 0;
    };

    void Add(const std::string& name, float seconds) { clips[name] = Clip(name, seconds); }

    std::uint64_t LoadClip(const std::string& soundName, AudioClipLoaded completed) override
    {
        requests.push_back(Request{soundName, std::move(completed)});
        const std::uint64_t id = requests.size();
        if (immediate) Complete(id);
        return id;
    }
    void ReleaseClip(std::uint64_t request) override { ++requests.at(request - 1).releases; }

    // Ends that request's load: the clip of its name, or a failure for an unknown name.
    void Complete(std::uint64_t request)
    {
        Request& pending = requests.at(request - 1);
        if (pending.done) return;
        pending.done = true;
        const auto found = clips.find(pending.name);
        AudioClipLoaded completed = pending.completed;
        completed(found == clips.end() ? nullptr : found->second);
    }
    int Releases(std::uint64_t request) const { return requests.at(request - 1).releases; }
    // Names of the requests that were released more than once, or never.
    std::vector<std::string> NotReleasedOnce() const
    {
        std::vector<std::string> wrong;
        for (const Request& request : requests)
            if (request.releases != 1) wrong.push_back(request.name + " x" + std::to_string(request.releases));
        return wrong;
    }

    bool immediate = true;
    std::map<std::string, std::shared_ptr<Engine::AudioClip>> clips;
    std::vector<Request> requests;
};

class AudioDriver final : public Engine::Component {
public:
    explicit AudioDriver(AudioManager& audio) : m_audio(audio) {}

protected:
    void Update() override { m_audio.Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime()); }

private:
    AudioManager& m_audio;
};

}  // namespace Quillborne::Framework::Audio::Samples
