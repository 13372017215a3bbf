// The SDK configuration asset: which outside analytics services the build uses and their ids
// and keys. Loaded once, through the loader the application sets, from a JSON document whose
// members are the fields by name (each optional, defaults as below).
#pragma once

#include "services/analytics/DataAnalyzeConfig.h"
#include "services/analytics/ISDKConfigLoader.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace Quillborne::Framework {

// Main thread only.
class SDKConfig {
public:
    static constexpr std::string_view AssetFolder = "Assets/Res/AssetBundle/FileBundle/SDK/";
    static constexpr std::string_view AssetName = "SDKConfig";

    // The loaded configuration, loading it on first use; null while it cannot be loaded.
    static std::shared_ptr<SDKConfig> Instance();
    // Loads the asset through the loader and keeps the result (null, logged, when there is no
    // loader, no asset, or the asset is not an SDK configuration).
    static std::shared_ptr<SDKConfig> LoadInstance();
    // "Assets/Res/AssetBundle/FileBundle/SDK/SDKConfig.asset".
    static std::string AssetPath();

    static void SetLoader(std::shared_ptr<ISDKConfigLoader> loader);
    // A configuration handed in (tests, a host without assets); null forgets it.
    static void SetInstance(std::shared_ptr<SDKConfig> config);
    // Forgets the configuration and the loader (and the asset the loader holds).
    static void Unload();

    // The configuration of a JSON document; null with `error` set when a member has the wrong
    // type (the whole asset is refused, never half read).
    static std::shared_ptr<SDKConfig> FromJson(const nlohmann::json& document, std::string& error);

    DataAnalyzeConfig dataAnalyzeConfig;

private:
    static inline std::shared_ptr<SDKConfig> m_instance;
    static inline std::shared_ptr<ISDKConfigLoader> s_loader;
};

}  // namespace Quillborne::Framework
