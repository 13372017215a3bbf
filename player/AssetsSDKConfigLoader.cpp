/*
 * Loads configuration assets through the asset system and holds each request until the loader is
 * destroyed, which unloads them.
 */
#include "player/AssetsSDKConfigLoader.h"

#include "assets/manager/Assets.h"

namespace Quillborne::Player {

using Framework::Assets::AssetRequest;
using Framework::Assets::Assets;

AssetsSDKConfigLoader::~AssetsSDKConfigLoader()
{
    for (const auto& request : m_requests) Assets::UnloadAsset(request);
}

std::shared_ptr<Engine::Asset> AssetsSDKConfigLoader::LoadAsset(const std::string& assetPath)
{
    std::shared_ptr<AssetRequest> request = Assets::LoadAsset(assetPath, Engine::AssetType::Config);
    if (!request) return nullptr;
    // Kept even when the request carries an error, so the destructor unloads it as well.
    m_requests.push_back(request);
    return request->error.empty() ? request->asset : nullptr;
}

}  // namespace Quillborne::Player
