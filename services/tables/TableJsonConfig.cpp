// Reading the table bundle asset from an engine bundle, and the bundle-file source.
#include "services/tables/TableJsonConfig.h"

#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/AssetBundle.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace Quillborne::Framework::TableConfig {

namespace {

// Turns a table bundle into a self-contained TableJsonConfig, and writes the index document that
// such a bundle needs. FromBundle loads the index asset, reads its four name lists through
// ReadNames, then loads one text asset per listed path. The first failure sets the error and ends
// the read, so no partly filled config is returned. The file source opens its bundle, runs
// FromBundle and unloads the bundle again within a single Load.
bool ReadNames(const nlohmann::json& doc, const char* field, std::vector<std::string>& out, std::string& error)
{
    const auto it = doc.find(field);
    if (it == doc.end()) return true;  // an absent list is an empty one
    if (!it->is_array()) {
        error = std::string("the table bundle asset's ") + field + " is not a list";
        return false;
    }
    for (const auto& name : *it) {
        if (!name.is_string()) {
            error = std::string("the table bundle asset's ") + field + " holds a value that is not a name";
            return false;
        }
        out.push_back(name.get<std::string>());
    }
    return true;
}

}  // namespace

std::optional<TableJsonConfig> TableJsonConfig::FromBundle(Engine::AssetBundle& bundle, std::string_view assetPath,
                                                           std::string& error)
{
    auto index = std::dynamic_pointer_cast<Engine::ConfigAsset>(bundle.LoadAsset(assetPath, Engine::AssetType::Config));
    // The cast gives null both for a missing asset and for one of another kind, so the two share
    // one error. The null test must come before document() is used.
    if (!index || !index->document().is_object()) {
        error = "the bundle has no table bundle asset at '" + std::string(assetPath) + "'";
        return std::nullopt;
    }
    const nlohmann::json& doc = index->document();
    TableJsonConfig config;
    std::vector<std::string> paths;
    // The checks stop at the first bad list, so the error names that one.
    if (!ReadNames(doc, "ConfigTextAssets", paths, error) || !ReadNames(doc, "PreLoadTableConfig", config.PreLoadTableConfig, error) ||
        !ReadNames(doc, "DelayLoadTableConfig", config.DelayLoadTableConfig, error) ||
        !ReadNames(doc, "LanguageRelatedTableConfig", config.LanguageRelatedTableConfig, error))
        return std::nullopt;
    for (const std::string& path : paths) {
        auto text = std::dynamic_pointer_cast<Engine::TextAsset>(bundle.LoadAsset(path, Engine::AssetType::Bytes));
        if (!text) {
            error = "the table text '" + path + "' is not in the bundle";
            return std::nullopt;
        }
        // The table name is the file name less its last extension: "Tables/Item.bytes" gives
        // "Item", and "Tables/Item.v2.bytes" gives "Item.v2". Folders are dropped, so equal file
        // names in two folders give two entries with one name.
        config.ConfigTextAssets.push_back({std::filesystem::path(path).stem().string(), text->bytes()});
    }
    return config;
}

std::string TableJsonConfig::IndexJson(const std::vector<std::string>& textAssetPaths) const
{
    // The ordered type keeps the keys as inserted; plain json would sort them by name.
    nlohmann::ordered_json doc;
    doc["ConfigTextAssets"] = textAssetPaths;
    doc["PreLoadTableConfig"] = PreLoadTableConfig;
    doc["DelayLoadTableConfig"] = DelayLoadTableConfig;
    doc["LanguageRelatedTableConfig"] = LanguageRelatedTableConfig;
    return doc.dump(2);
}

TableBundleResult BundleFileTableSource::Load(const std::string& assetPath)
{
    auto bundle = Engine::AssetBundle::LoadFromFile(m_bundleFile);
    if (!bundle) return {nullptr, "the table bundle '" + m_bundleFile + "' does not open"};
    std::string error;
    auto config = TableJsonConfig::FromBundle(*bundle, assetPath, error);
    // Unloads before the result is tested, so a failed read closes the bundle too. The config
    // holds its own strings by now.
    bundle->Unload(true);
    if (!config) return {nullptr, error};
    return {std::make_shared<const TableJsonConfig>(std::move(*config)), {}};
}

void BundleFileTableSource::LoadAsync(const std::string& assetPath, TableBundleCallback completed)
{
    // The callback runs before LoadAsync returns, so the caller's state must be ready before the
    // call, and an empty callback would throw.
    completed(Load(assetPath));
}

}  // namespace Quillborne::Framework::TableConfig
