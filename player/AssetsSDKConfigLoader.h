// SDKConfig's loader in the player: the configuration asset loaded at once through the asset
// system and kept loaded while the loader lives.
#pragma once

#include "assets/requests/AssetRequest.h"
#include "services/analytics/ISDKConfigLoader.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Player {

class AssetsSDKConfigLoader final : public Framework::ISDKConfigLoader {
public:
    ~AssetsSDKConfigLoader() override;
    std::shared_ptr<Engine::Asset> LoadAsset(const std::string& assetPath) override;

private:
    std::vector<std::shared_ptr<Framework::Assets::AssetRequest>> m_requests;
};

}  // namespace Quillborne::Player
