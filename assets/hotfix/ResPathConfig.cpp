// Loading the resource path preferences from the built-in resources.
#include "assets/hotfix/ResPathConfig.h"

#include "kernel/log/Log.h"
#include "platform/engine/Resources.h"
#include "platform/json/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Quillborne::Framework::FrameworkConstant {

// Finds the root folder of the bundled assets and keeps the outcome in two statics: the config, or
// the fact that none was found. Instance answers from them and calls LoadInstance only when
// neither is set; S_AbRootPath puts the default root in place of a null instance.
std::shared_ptr<const ResPathConfig> ResPathConfig::m_instance;
bool ResPathConfig::s_missingLogged = false;

namespace {

constexpr std::string_view kAssetsResources = "Assets/Resources/";

}  // namespace

std::shared_ptr<const ResPathConfig> ResPathConfig::Instance()
{
    if (m_instance) return m_instance;
    // Only Instance stops here; a direct LoadInstance call searches again.
    if (s_missingLogged) return nullptr;
    return LoadInstance();
}

std::shared_ptr<const ResPathConfig> ResPathConfig::LoadInstance()
{
    const std::string dir(RES_CONFIG_DIR_PATH);
    // The first file that parses wins. An absent one is passed over silently, a malformed one is
    // logged before the next is tried.
    for (std::string_view file : {RES_CONFIG_FILE, DEFAULT_RES_CONFIG_FILE}) {
        const std::string path = dir + std::string(file);
        const std::optional<std::string> text = Engine::Resources::Load(AssetsResourcesPath2Path(path));
        if (!text) continue;
        if (auto config = FromJson(*text)) {
            m_instance = std::move(config);
            return m_instance;
        }
        Log::Error("ResPath config '{0}' is not a res path config.", path);
    }
    if (!s_missingLogged) Log::Error("Not Find Default ResPath Config File!");
    s_missingLogged = true;
    return nullptr;
}

void ResPathConfig::Unload()
{
    m_instance.reset();
    s_missingLogged = false;
}

void ResPathConfig::SetInstance(std::shared_ptr<const ResPathConfig> config)
{
    m_instance = std::move(config);
    s_missingLogged = false;
}

std::string ResPathConfig::AssetsResourcesPath2Path(std::string_view path)
{
    // "Assets/Resources/Preferences/X" becomes "Preferences/X".
    if (path.starts_with(kAssetsResources)) path.remove_prefix(kAssetsResources.size());
    return std::string(path);
}

std::string ResPathConfig::S_AbRootPath()
{
    const auto config = Instance();
    return config ? config->m_abRootPath : std::string(DefaultAbRootPath);
}

std::shared_ptr<ResPathConfig> ResPathConfig::FromJson(std::string_view text)
{
    const auto json = ::Engine::Json::ReadDocument(text);
    if (!json.is_object()) return nullptr;
    auto config = std::make_shared<ResPathConfig>();
    // A missing member keeps the default root, so "{}" is a valid config; a member of another type
    // rejects the whole text.
    if (auto it = json.find("m_abRootPath"); it != json.end()) {
        if (!it->is_string()) return nullptr;
        config->m_abRootPath = it->get<std::string>();
    }
    return config;
}

}  // namespace Quillborne::Framework::FrameworkConstant
