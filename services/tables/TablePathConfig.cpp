// Loading the table preferences from the built-in resources.
#include "services/tables/TablePathConfig.h"

#include "kernel/log/Log.h"
#include "platform/engine/Resources.h"
#include "platform/json/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Quillborne::Framework::TableConfig {

// Finds the table preferences by trying two built-in resources in order and caching the first that
// parses. Two statics hold the state: the cached config, and a flag that a search has failed,
// which keeps Instance from searching again until Unload or SetInstance clears it. The S_ readers
// go through Instance and fall back to a default-constructed config, so a missing resource still
// yields values.
std::shared_ptr<const TablePathConfig> TablePathConfig::m_instance;
bool TablePathConfig::s_missingLogged = false;

namespace {

constexpr std::size_t kAssetsResourcesLength = 17;  // "Assets/Resources/"

}  // namespace

std::shared_ptr<const TablePathConfig> TablePathConfig::Instance()
{
    if (m_instance) return m_instance;
    if (s_missingLogged) return nullptr;
    return LoadInstance();
}

// Called directly, this searches again whatever the statics say; a failed search leaves an already
// cached config in place.
std::shared_ptr<const TablePathConfig> TablePathConfig::LoadInstance()
{
    for (std::string_view path : {ConfigPath, DefaultConfigPath}) {
        const std::optional<std::string> text = Engine::Resources::Load(AssetsResourcesPath2Path(path));
        // An absent resource is passed over silently, while one that is present but refused is
        // logged before the next path is tried.
        if (!text) continue;
        if (auto config = FromJson(*text)) {
            m_instance = std::move(config);
            return m_instance;
        }
        Log::Error("TablePath config '{0}' is not a table config.", std::string(path));
    }
    if (!s_missingLogged) Log::Error("Not Find Default TablePath Config File!");
    s_missingLogged = true;
    return nullptr;
}

void TablePathConfig::Unload()
{
    m_instance.reset();
    s_missingLogged = false;
}

void TablePathConfig::SetInstance(std::shared_ptr<const TablePathConfig> config)
{
    m_instance = std::move(config);
    s_missingLogged = false;
}

std::string TablePathConfig::AssetsResourcesPath2Path(std::string_view path)
{
    // The length test comes first because substr throws when its start lies past the end. The
    // prefix itself is not compared, only cut.
    return path.size() < kAssetsResourcesLength ? std::string() : std::string(path.substr(kAssetsResourcesLength));
}

std::string TablePathConfig::S_ExportTableConfigFile()
{
    const auto config = Instance();
    return config ? config->m_exportTableConfigFile : TablePathConfig().m_exportTableConfigFile;
}

bool TablePathConfig::S_IsEncryptConfigJson()
{
    const auto config = Instance();
    return config ? config->m_isEncryptConfigJson : TablePathConfig().m_isEncryptConfigJson;
}

std::shared_ptr<TablePathConfig> TablePathConfig::FromJson(std::string_view text)
{
    const auto json = ::Engine::Json::ReadDocument(text);
    if (!json.is_object()) return nullptr;
    auto config = std::make_shared<TablePathConfig>();
    // An absent key keeps the member's default, so an empty object gives "table_json_config" and
    // true; a key of the wrong type rejects the whole config.
    if (auto it = json.find("m_exportTableConfigFile"); it != json.end()) {
        if (!it->is_string()) return nullptr;
        config->m_exportTableConfigFile = it->get<std::string>();
    }
    if (auto it = json.find("m_isEncryptConfigJson"); it != json.end()) {
        if (!it->is_boolean()) return nullptr;
        config->m_isEncryptConfigJson = it->get<bool>();
    }
    return config;
}

}  // namespace Quillborne::Framework::TableConfig
