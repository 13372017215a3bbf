// The settings preferences asset: loading from the built-in resources and the three flags.
#include "services/records/DataRecordConfig.h"

#include "kernel/log/Log.h"
#include "platform/engine/Resources.h"
#include "platform/json/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Quillborne::Framework::DataRecord {

// Holds the one shared settings asset, loaded on first request, and answers the three flag queries
// from it. A query goes through Instance, which calls LoadInstance while nothing is held; that
// shortens the path, reads the text resource and parses it. Unload only drops the held copy, so
// the next query loads again.
std::shared_ptr<DataRecordConfig> DataRecordConfig::m_instance;

namespace {

constexpr std::string_view kAssetsResources = "Assets/Resources/";

// The member as a bool: absent keeps the default, another type makes the asset another kind.
bool ReadFlag(const nlohmann::json& object, const char* key, bool& out)
{
    const auto it = object.find(key);
    if (it == object.end()) return true;
    // No conversion: a member holding 1 or "true" rejects the whole asset.
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

}  // namespace

DataRecordConfig::DataRecordConfig(bool isEncryptRecord, bool isAutoSave, bool isSaveEachTime)
    : m_isEncryptRecord(isEncryptRecord), m_isAutoSave(isAutoSave), m_isSaveEachTime(isSaveEachTime)
{
}

std::shared_ptr<DataRecordConfig> DataRecordConfig::Instance()
{
    // A failed load leaves null here, so each later call tries again and logs the error again.
    if (m_instance) return m_instance;
    return LoadInstance();
}

std::shared_ptr<DataRecordConfig> DataRecordConfig::LoadInstance()
{
    const std::string path =
        AssetsResourcesPath2Path(std::string(DATA_RECORD_CONFIG_DIR_PATH) + std::string(DATA_RECORD_CONFIG_FILE));
    const std::optional<std::string> text = Engine::Resources::Load(path);
    // Replaces what was held even on failure: a reload that fails drops the earlier asset.
    m_instance = text ? FromJson(*text) : nullptr;
    if (!m_instance) Log::Error("Not Find DataRecord Config File.");
    return m_instance;
}

void DataRecordConfig::Unload() { m_instance.reset(); }

bool DataRecordConfig::S_IsEncryptRecord()
{
    const auto config = Instance();
    // The local shared pointer keeps the asset alive while it is read; the fallback is a
    // default-constructed config, which keeps encryption on.
    return config ? config->m_isEncryptRecord : DataRecordConfig().m_isEncryptRecord;
}

bool DataRecordConfig::S_IsAutoSave()
{
    const auto config = Instance();
    return config ? config->m_isAutoSave : DataRecordConfig().m_isAutoSave;
}

bool DataRecordConfig::S_IsSaveEachTime()
{
    const auto config = Instance();
    return config ? config->m_isSaveEachTime : DataRecordConfig().m_isSaveEachTime;
}

std::string DataRecordConfig::AssetsResourcesPath2Path(std::string_view path)
{
    // "Assets/Resources/Preferences/Preferences_DataRecord" becomes
    // "Preferences/Preferences_DataRecord"; the prefix is removed once, and only at the start.
    if (path.starts_with(kAssetsResources)) path.remove_prefix(kAssetsResources.size());
    return std::string(path);
}

std::shared_ptr<DataRecordConfig> DataRecordConfig::FromJson(std::string_view text)
{
    const nlohmann::json object = ::Engine::Json::ReadDocument(text);
    if (object.is_discarded() || !object.is_object()) return nullptr;
    auto config = std::make_shared<DataRecordConfig>();
    // Stops at the first bad member and discards the config, so flags already read are never used
    // in part.
    if (!ReadFlag(object, "m_isEncryptRecord", config->m_isEncryptRecord) ||
        !ReadFlag(object, "m_isAutoSave", config->m_isAutoSave) ||
        !ReadFlag(object, "m_isSaveEachTime", config->m_isSaveEachTime))
        return nullptr;
    return config;
}

}  // namespace Quillborne::Framework::DataRecord
