// The application's version asset, a preferences asset of the built-in resources: the
// version name and code, and the six-part application and resource version texts
// (major.minor.patch.build.type.desc).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Quillborne::Framework {

class AppConfig {
public:
    static constexpr std::string_view APP_CONFIG_DIR_PATH = "Assets/Resources/";
    static constexpr std::string_view APP_CONFIG_FILE = "AppConfig";

    // The loaded asset, loading it when none is; null while it cannot be loaded. Shared: a
    // caller's copy stays valid across Unload.
    static std::shared_ptr<AppConfig> Instance();
    // Loads the resource "AppConfig" and stores the result (null when missing or not a
    // version asset, with the error "Not Find AppConfig File.").
    static std::shared_ptr<AppConfig> LoadInstance();
    static void Unload();
    // The resources path of an asset path under "Assets/Resources/"; other paths unchanged.
    static std::string AssetsResourcesPath2Path(std::string_view path);

    // The asset from its JSON text: an object whose members are the fields by name
    // ("m_mainVersion", "m_versionCode", "m_appVersion", "m_resVersion"), each optional.
    // Null for another kind of text (not JSON, not an object, a member of the wrong type).
    static std::shared_ptr<AppConfig> FromJson(std::string_view text);

    AppConfig() = default;
    AppConfig(std::string mainVersion, int versionCode, std::string appVersion, std::string resVersion);

    const std::string& MainVersion() const { return m_mainVersion; }
    int VersionCode() const { return m_versionCode; }
    const std::string& AppVersion() const { return m_appVersion; }
    const std::string& ResVersion() const { return m_resVersion; }

    // The six parts of the application version; all empty unless it has exactly six.
    void GetAppVersionInfo(std::string& major, std::string& minor, std::string& patch, std::string& build,
                           std::string& type, std::string& desc) const;
    // Parts 4 to 6 of the resource version; "0", "" and "" unless it has exactly six.
    void GetResVersionInfo(std::string& build, std::string& type, std::string& desc) const;
    // "major.minor.patch" of the application version; empty unless it has six parts.
    std::string GetMainVersion() const;
    // The resource version becomes GetMainVersion() + "." + lastThreeIndexInfo. Refused
    // (logged, version kept) when that would not be a six-part version: the application
    // version is malformed or the argument is not three parts.
    void SetUpdatedResVersionInfo(std::string_view lastThreeIndexInfo);

private:
    std::string m_mainVersion;
    int m_versionCode = 0;
    std::string m_appVersion;
    std::string m_resVersion;

    static std::shared_ptr<AppConfig> m_instance;
};

}  // namespace Quillborne::Framework
