// The app's clip loader over the asset system.
#include "app/boot/AssetsAudioClipLoader.h"

#include "assets/manager/Assets.h"
#include "platform/engine/assets/AudioClip.h"

namespace Quillborne::AppComponent {

using Framework::Assets::AssetRequest;
using Framework::Assets::Assets;

AssetsAudioClipLoader::~AssetsAudioClipLoader()
{
    // The asset system may already be gone at the end of the process.
    if (!Assets::HasCurrent()) return;
    for (auto& [id, request] : m_requests) Assets::UnloadAsset(request);
}

std::uint64_t AssetsAudioClipLoader::LoadClip(const std::string& soundName, Framework::Audio::AudioClipLoaded completed)
{
    const std::uint64_t id = ++m_next;
    std::shared_ptr<AssetRequest> request = Assets::LoadAssetAsync(soundName, Engine::AssetType::AudioClip);
    if (!request) {
        completed(nullptr);
        return id;
    }
    m_requests[id] = request;
    request->completed += Framework::Assets::RequestCompleted::Handler([completed](AssetRequest& done) {
        completed(done.error.empty() ? done.GetAsset<Engine::AudioClip>() : nullptr);
    });
    return id;
}

void AssetsAudioClipLoader::ReleaseClip(std::uint64_t request)
{
    const auto found = m_requests.find(request);
    if (found == m_requests.end()) return;
    // A request let go before it ended calls nobody back.
    found->second->completed.Clear();
    Assets::UnloadAsset(found->second);
    m_requests.erase(found);
}

}  // namespace Quillborne::AppComponent
