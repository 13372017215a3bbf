/*
 * Reads a flat JSON object of string settings and serves it by key from one shared instance. The
 * first use of Instance reads the default file, while Load and SetForTesting put a new set in its
 * place. Each path builds the complete set of values before storing it, and `s_lock` guards the
 * shared pointer. Lookups go through Find, which Get turns into a plain string.
 */
#include "services/config/BuildSettings.h"

#include "kernel/log/Log.h"
#include "platform/json/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

namespace Quillborne::Framework {

namespace {

std::mutex s_lock;
std::unique_ptr<BuildSettings> s_settings;

std::unique_ptr<BuildSettings> Read(const std::filesystem::path& path, std::map<std::string, std::string, std::less<>>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Build settings file '{0}' can not be read.", path.string());
        return nullptr;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json json = ::Engine::Json::ReadDocument(text);
    if (!json.is_object()) {
        Log::Error("Build settings file '{0}' is not a JSON object.", path.string());
        return nullptr;
    }
    // Values that are not strings are skipped: {"a": "x", "b": 3} gives only `a`.
    for (auto& [key, value] : json.items())
        if (value.is_string()) out[key] = value.get<std::string>();
    return std::make_unique<BuildSettings>();
}

}  // namespace

std::filesystem::path BuildSettings::DefaultPath()
{
    // A variable that is set but empty counts as not set.
    if (const char* path = std::getenv("QUILLBORNE_BUILD_SETTINGS"); path != nullptr && *path != '\0') return path;
    return QUILL_BUILD_SETTINGS_FILE;
}

const BuildSettings& BuildSettings::Instance()
{
    std::lock_guard lock(s_lock);
    if (!s_settings) {
        std::map<std::string, std::string, std::less<>> values;
        s_settings = Read(DefaultPath(), values);
        // A failed read leaves an empty set in place, so later calls do not try the file again.
        if (!s_settings) s_settings = std::make_unique<BuildSettings>();
        s_settings->m_values = std::move(values);
    }
    return *s_settings;
}

bool BuildSettings::Load(const std::filesystem::path& path)
{
    std::map<std::string, std::string, std::less<>> values;
    auto settings = Read(path, values);
    // On failure the settings already in use stay as they were.
    if (!settings) return false;
    settings->m_values = std::move(values);
    std::lock_guard lock(s_lock);
    s_settings = std::move(settings);
    return true;
}

void BuildSettings::SetForTesting(std::map<std::string, std::string, std::less<>> values)
{
    auto settings = std::make_unique<BuildSettings>();
    settings->m_values = std::move(values);
    std::lock_guard lock(s_lock);
    s_settings = std::move(settings);
}

std::optional<std::string> BuildSettings::Find(std::string_view key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

// A missing key and an empty value both give an empty string; use Find to tell them apart.
std::string BuildSettings::Get(std::string_view key) const { return Find(key).value_or(std::string()); }

}  // namespace Quillborne::Framework
