// Where SDKConfig comes from. The asset system sits above the services, so the configuration
// names what it needs here and the application hands it the asset system's synchronous load.
#pragma once

#include "platform/engine/assets/Asset.h"

#include <memory>
#include <string>

namespace Quillborne::Framework {

class ISDKConfigLoader {
public:
    virtual ~ISDKConfigLoader() = default;
    // Loads the asset at that path at once and keeps it loaded; null when there is none.
    virtual std::shared_ptr<Engine::Asset> LoadAsset(const std::string& assetPath) = 0;
};

}  // namespace Quillborne::Framework
