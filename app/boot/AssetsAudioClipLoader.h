// The audio module's clip loader of the app: clips are assets of the asset system, loaded
// asynchronously by asset path and unloaded when the module lets a request go.
#pragma once

#include "assets/requests/AssetRequest.h"
#include "services/audio/IAudioClipLoader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Quillborne::AppComponent {

class AssetsAudioClipLoader final : public Framework::Audio::IAudioClipLoader {
public:
    ~AssetsAudioClipLoader() override;
    std::uint64_t LoadClip(const std::string& soundName, Framework::Audio::AudioClipLoaded completed) override;
    void ReleaseClip(std::uint64_t request) override;

private:
    std::uint64_t m_next = 0;
    std::unordered_map<std::uint64_t, std::shared_ptr<Framework::Assets::AssetRequest>> m_requests;
};

}  // namespace Quillborne::AppComponent
