// The resource path preferences: the root folder of the bundled assets, read from a built-in
// resource so that a content build can move it without a code change.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Quillborne::Framework::FrameworkConstant {

class ResPathConfig {
public:
    static constexpr std::string_view RES_CONFIG_DIR_PATH = "Assets/Resources/Preferences/";
    static constexpr std::string_view RES_CONFIG_FILE = "Preferences_ResSystem";
    static constexpr std::string_view DEFAULT_RES_CONFIG_FILE = "Preferences_ResSystem_Default";
    static constexpr std::string_view DefaultAbRootPath = "Assets/Res/AssetBundle/";

    ResPathConfig() = default;
    explicit ResPathConfig(std::string abRootPath) : m_abRootPath(std::move(abRootPath)) {}

    // Loaded on first use from "Preferences/Preferences_ResSystem", else from
    // "Preferences/Preferences_ResSystem_Default"; null when neither is a config. The absence
    // is logged once, not at every read. Shared: a caller's copy stays valid across Unload.
    static std::shared_ptr<const ResPathConfig> Instance();
    static std::shared_ptr<const ResPathConfig> LoadInstance();
    // Forgets the cached instance; the next Instance reads the resources again.
    static void Unload();
    // Tests and tools: use this config instead of the resources (none goes back to loading).
    static void SetInstance(std::shared_ptr<const ResPathConfig> config);

    // The resources path of an asset path under "Assets/Resources/"; other paths unchanged.
    static std::string AssetsResourcesPath2Path(std::string_view path);

    // The instance's root; without an instance the default root, so paths stay well formed.
    static std::string S_AbRootPath();

    // The config from its JSON text: an object whose optional member "m_abRootPath" is a
    // text. Null for another kind of text.
    static std::shared_ptr<ResPathConfig> FromJson(std::string_view text);

    const std::string& AbRootPath() const { return m_abRootPath; }

private:
    static std::shared_ptr<const ResPathConfig> m_instance;
    static bool s_missingLogged;

    std::string m_abRootPath{DefaultAbRootPath};
};

}  // namespace Quillborne::Framework::FrameworkConstant
