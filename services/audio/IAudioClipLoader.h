// Where the audio module gets its clips from. The asset layer sits above the services, so the
// module names what it needs here and the application hands it the asset system's loader.
#pragma once

#include "platform/engine/assets/AudioClip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quillborne::Framework::Audio {

// Called once on the main thread when the request ends; the clip is null when the asset is
// missing or is not a clip.
using AudioClipLoaded = std::function<void(std::shared_ptr<Engine::AudioClip> clip)>;

class IAudioClipLoader {
public:
    virtual ~IAudioClipLoader() = default;
    // Starts an asynchronous load and gives the request's id (never 0). `completed` may run
    // within the call. The request holds the clip until it is released.
    virtual std::uint64_t LoadClip(const std::string& soundName, AudioClipLoaded completed) = 0;
    // Lets the clip of that request go. Each request is released once.
    virtual void ReleaseClip(std::uint64_t request) = 0;
};

}  // namespace Quillborne::Framework::Audio
