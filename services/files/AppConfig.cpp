// The version asset: loading from the built-in resources and the six-part version texts.
#include "services/files/AppConfig.h"

#include "kernel/log/Log.h"
#include "platform/engine/Resources.h"
#include "platform/json/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Quillborne::Framework {

// Turns a JSON version asset into one shared object and splits or rebuilds its dotted version
// texts. Instance hands out the stored object or goes through LoadInstance, which works out the
// resource path, loads the text, passes it to FromJson and stores the outcome. The getters split
// the stored texts anew on each call, so SetUpdatedResVersionInfo has to replace m_resVersion
// alone for later reads to see the new parts.
std::shared_ptr<AppConfig> AppConfig::m_instance;

namespace {

constexpr std::size_t kVersionParts = 6;

// Keeps empty parts, so the count is the number of dots plus one: "1..2" gives "1", "" and "2",
// and an empty text gives one empty part. Callers compare that count with kVersionParts before
// they index.
std::vector<std::string> Split(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        parts.emplace_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        // After a trailing dot, start equals the text's length; the next round then adds one empty
        // part and returns.
        start = dot + 1;
    }
}

// The member as text: absent gives empty, another type makes the asset another kind.
bool ReadText(const nlohmann::json& object, const char* key, std::string& out)
{
    const auto it = object.find(key);
    // A JSON null counts as absent: `out` is left untouched and keeps the default of the new
    // object.
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

AppConfig::AppConfig(std::string mainVersion, int versionCode, std::string appVersion, std::string resVersion)
    : m_mainVersion(std::move(mainVersion)), m_versionCode(versionCode), m_appVersion(std::move(appVersion)),
      m_resVersion(std::move(resVersion))
{
}

std::shared_ptr<AppConfig> AppConfig::Instance()
{
    // A failed load leaves the pointer null, so the next call tries the load again.
    if (m_instance) return m_instance;
    return LoadInstance();
}

std::shared_ptr<AppConfig> AppConfig::LoadInstance()
{
    const std::string path = AssetsResourcesPath2Path(std::string(APP_CONFIG_DIR_PATH) + std::string(APP_CONFIG_FILE));
    std::optional<std::string> text = Engine::Resources::Load(path);
    // A failed reload also replaces the former instance with null.
    m_instance = text ? FromJson(*text) : nullptr;
    if (!m_instance) Log::Error("Not Find AppConfig File.");
    return m_instance;
}

void AppConfig::Unload() { m_instance.reset(); }

std::string AppConfig::AssetsResourcesPath2Path(std::string_view path)
{
    if (path.starts_with(APP_CONFIG_DIR_PATH)) path.remove_prefix(APP_CONFIG_DIR_PATH.size());
    return std::string(path);
}

std::shared_ptr<AppConfig> AppConfig::FromJson(std::string_view text)
{
    const nlohmann::json object = ::Engine::Json::ReadDocument(text);
    if (object.is_discarded() || !object.is_object()) return nullptr;
    auto config = std::make_shared<AppConfig>();
    // The members are filled in place; on a false result the half-filled object is dropped and
    // never reaches m_instance.
    if (!ReadText(object, "m_mainVersion", config->m_mainVersion) ||
        !ReadText(object, "m_appVersion", config->m_appVersion) ||
        !ReadText(object, "m_resVersion", config->m_resVersion))
        return nullptr;
    if (const auto code = object.find("m_versionCode"); code != object.end() && !code->is_null()) {
        if (!code->is_number_integer()) return nullptr;
        std::int64_t value = 0;
        // Non-negative numbers are held as unsigned and need their own check: 18446744073709551615
        // read as a signed 64-bit value would become -1 and pass the range test below.
        if (code->is_number_unsigned()) {
            const auto unsignedValue = code->get<std::uint64_t>();
            if (unsignedValue > static_cast<std::uint64_t>(INT32_MAX)) return nullptr;
            value = static_cast<std::int64_t>(unsignedValue);
        } else {
            value = code->get<std::int64_t>();
            if (value < INT32_MIN || value > INT32_MAX) return nullptr;
        }
        config->m_versionCode = static_cast<int>(value);
    }
    return config;
}

void AppConfig::GetAppVersionInfo(std::string& major, std::string& minor, std::string& patch, std::string& build,
                                  std::string& type, std::string& desc) const
{
    std::vector<std::string> parts = Split(m_appVersion);
    // Makes the six indexes below valid for any text and overwrites what the caller's strings
    // held: "1.2.3" has three parts and gives six empty ones.
    if (parts.size() != kVersionParts) parts.assign(kVersionParts, std::string());
    major = parts[0];
    minor = parts[1];
    patch = parts[2];
    build = parts[3];
    type = parts[4];
    desc = parts[5];
}

void AppConfig::GetResVersionInfo(std::string& build, std::string& type, std::string& desc) const
{
    const std::vector<std::string> parts = Split(m_resVersion);
    if (parts.size() != kVersionParts) {
        build.assign(1, '0');  // not `= "0"`: g++ 12 at -O3 misreads that as an overlapping copy here
        type.clear();
        desc.clear();
        return;
    }
    // For "1.2.3.45.beta.notes" the results are "45", "beta" and "notes"; the first three parts
    // are not handed out.
    build = parts[3];
    type = parts[4];
    desc = parts[5];
}

std::string AppConfig::GetMainVersion() const
{
    // Built from m_appVersion; the separate field m_mainVersion plays no part here.
    const std::vector<std::string> parts = Split(m_appVersion);
    if (parts.size() != kVersionParts) return {};
    return parts[0] + "." + parts[1] + "." + parts[2];
}

void AppConfig::SetUpdatedResVersionInfo(std::string_view lastThreeIndexInfo)
{
    const std::string main = GetMainVersion();
    // A well-formed result holds at least its two dots, so an empty text can only mean a malformed
    // application version.
    if (main.empty() || Split(lastThreeIndexInfo).size() != kVersionParts - 3) {
        Log::Error(Log::Format("The resource version cannot be updated with \"{0}\": the result would not have six parts.",
                               std::string(lastThreeIndexInfo)));
        return;
    }
    // Three parts plus three parts keep the count at six: "1.2.3" and "7.rel.x" give
    // "1.2.3.7.rel.x". Only the object in memory changes.
    m_resVersion = main + "." + std::string(lastThreeIndexInfo);
}

}  // namespace Quillborne::Framework
