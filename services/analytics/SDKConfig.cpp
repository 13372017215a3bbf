/*
 * Loads the SDK configuration on demand and keeps it in a static shared pointer. Instance calls
 * LoadInstance while nothing is held; that asks the loader for the asset, checks its type and
 * passes its JSON to FromJson. FromJson walks the nested objects with one FieldReader per level,
 * all writing to the same error text. The loader must be set before the first Instance call,
 * unless SetInstance supplies a configuration.
 */
#include "services/analytics/SDKConfig.h"

#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework {

namespace {

using Json = nlohmann::json;

// Reads the members a configuration knows; a member of the wrong type fails the whole read.
class FieldReader {
public:
    // The object and the error text are held by reference, so both must outlive the reader.
    FieldReader(const Json& object, std::string path, std::string& error)
        : m_object(object), m_path(std::move(path)), m_error(error)
    {
    }

    // An absent member leaves the field at its default, but an explicit null fails, because null
    // is not a bool.
    bool Bool(const char* name, bool& field) { return Read(name, field, &Json::is_boolean, "a bool"); }
    bool Text(const char* name, std::string& field) { return Read(name, field, &Json::is_string, "a text"); }

    // The member as an object reader; absent members read as an empty object.
    bool Object(const char* name, const Json*& member)
    {
        // Static, so the pointer handed out stays valid after the return. Its fields are all
        // absent, which gives a missing section its defaults.
        static const Json empty = Json::object();
        member = &empty;
        const auto found = m_object.find(name);
        // Here null counts as absent, unlike in the reads of single values.
        if (found == m_object.end() || found->is_null()) return true;
        if (!found->is_object()) return Fail(name, "an object");
        // Points into the caller's document, with no copy, so it lasts only as long as the
        // document does.
        member = &*found;
        return true;
    }

    std::string Path(const char* name) const { return m_path + "." + name; }

private:
    // The check must match T, because get throws on a mismatched type and nothing here catches it.
    template <typename T>
    bool Read(const char* name, T& field, bool (Json::*is)() const noexcept, const char* kind)
    {
        const auto found = m_object.find(name);
        if (found == m_object.end()) return true;
        if (!((*found).*is)()) return Fail(name, kind);
        field = found->get<T>();
        return true;
    }

    bool Fail(const char* name, const char* kind)
    {
        // The full path tells which member is at fault, for example
        // "SDKConfig.dataAnalyzeConfig.gameAnalyticsConfig.appID is not a text".
        m_error = Path(name) + " is not " + kind;
        return false;
    }

    const Json& m_object;
    std::string m_path;
    std::string& m_error;
};

bool ReadAdapter(FieldReader& reader, SDKConfigAdapter& config)
{
    return reader.Bool("isAndroidEnable", config.isAndroidEnable) && reader.Bool("isIOSEnable", config.isIOSEnable);
}

}  // namespace

std::string SDKConfig::AssetPath()
{
    // AssetFolder ends in a slash, so the format puts none between folder and name.
    return Utility::Text::Format("{0}{1}.asset", AssetFolder, AssetName);
}

std::shared_ptr<SDKConfig> SDKConfig::Instance()
{
    // A failed load is not remembered: each later call tries again and logs again.
    if (!m_instance) LoadInstance();
    return m_instance;
}

std::shared_ptr<SDKConfig> SDKConfig::LoadInstance()
{
    const std::string path = AssetPath();
    if (!s_loader) {
        Log::Error("SDKConfig has no loader: " + path + " cannot be read.");
        return nullptr;
    }
    const std::shared_ptr<Engine::Asset> asset = s_loader->LoadAsset(path);
    // The cast gives null both for a missing asset and for one of another type; the message below
    // tells the two apart by the asset itself.
    const auto document = std::dynamic_pointer_cast<Engine::ConfigAsset>(asset);
    if (!document) {
        Log::Error(asset ? "SDKConfig is not a configuration asset: " + path : "Not Find SDKConfig File: " + path);
        return nullptr;
    }
    std::string error;
    // Assigned even when the parse fails, so a direct reload with a bad document forgets the
    // earlier configuration. The returns above leave it in place.
    m_instance = FromJson(document->document(), error);
    if (!m_instance) Log::Error("SDKConfig is not an SDK configuration: " + path + ": " + error);
    return m_instance;
}

void SDKConfig::SetLoader(std::shared_ptr<ISDKConfigLoader> loader) { s_loader = std::move(loader); }

void SDKConfig::SetInstance(std::shared_ptr<SDKConfig> config) { m_instance = std::move(config); }

// After this, Instance gives null and logs until a loader or a configuration is set. Callers that
// still hold the old pointer keep their configuration alive.
void SDKConfig::Unload()
{
    m_instance.reset();
    s_loader.reset();
}

std::shared_ptr<SDKConfig> SDKConfig::FromJson(const nlohmann::json& document, std::string& error)
{
    if (!document.is_object()) {
        error = "the document is not an object";
        return nullptr;
    }
    // Filled locally and returned only at the end, so each early return discards the partly read
    // object.
    auto config = std::make_shared<SDKConfig>();
    FieldReader root(document, "SDKConfig", error);
    const Json* analyze = nullptr;
    if (!root.Object("dataAnalyzeConfig", analyze)) return nullptr;
    FieldReader configs(*analyze, root.Path("dataAnalyzeConfig"), error);
    DataAnalyzeConfig& target = config->dataAnalyzeConfig;
    // Reused for each section in turn; values are copied out before the next Object call moves it.
    const Json* member = nullptr;

    if (!configs.Object("eventAnalyticsAnalyzeConfig", member)) return nullptr;
    {
        FieldReader reader(*member, configs.Path("eventAnalyticsAnalyzeConfig"), error);
        auto& c = target.eventAnalyticsAnalyzeConfig;
        if (!ReadAdapter(reader, c) || !reader.Bool("isDebug", c.isDebug) || !reader.Text("androidAppKey", c.androidAppKey) ||
            !reader.Text("iOSAppKey", c.iOSAppKey) || !reader.Text("androidAppKey_DEBUG", c.androidAppKey_DEBUG) ||
            !reader.Text("iOSAppKey_DEBUG", c.iOSAppKey_DEBUG))
            return nullptr;
    }
    if (!configs.Object("userAnalyticsAnalyzeConfig", member)) return nullptr;
    {
        FieldReader reader(*member, configs.Path("userAnalyticsAnalyzeConfig"), error);
        if (!ReadAdapter(reader, target.userAnalyticsAnalyzeConfig)) return nullptr;
    }
    if (!configs.Object("gameAnalyticsConfig", member)) return nullptr;
    {
        FieldReader reader(*member, configs.Path("gameAnalyticsConfig"), error);
        auto& c = target.gameAnalyticsConfig;
        if (!ReadAdapter(reader, c) || !reader.Bool("isDebug", c.isDebug) || !reader.Text("appID", c.appID)) return nullptr;
    }
    if (!configs.Object("crashReportAnalyzeConfig", member)) return nullptr;
    {
        FieldReader reader(*member, configs.Path("crashReportAnalyzeConfig"), error);
        auto& c = target.crashReportAnalyzeConfig;
        if (!ReadAdapter(reader, c) || !reader.Bool("isDebug", c.isDebug) || !reader.Text("androidAppId", c.androidAppId) ||
            !reader.Text("iOSAppId", c.iOSAppId))
            return nullptr;
    }
    // Members not asked for are ignored, and an empty document object succeeds with every default.
    return config;
}

}  // namespace Quillborne::Framework
