// Loading the hot-update table asset and reading its texts.
#include "assets/hotfix/HotfixTableConfigHelper.h"

#include "assets/hotfix/HotfixTableJsonConfig.h"
#include "assets/manager/Assets.h"
#include "assets/requests/BundleAssetRequest.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/assets/AssetBundle.h"
#include "services/tables/TablePathConfig.h"
#include "services/tables/TableText.h"

#include <exception>
#include <memory>
#include <utility>

namespace Quillborne::Framework::Hotfix {

namespace {

// Every name is held in its own text: the texts are given out after the asset is released.
std::vector<std::string> RegisteredOnly(const std::vector<std::string>& names)
{
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        if (HotfixTableConfigHelper::IsTableTypeRegistered(name)) kept.push_back(name);
        else Log::Error("Hot-update table type '{0}' is not registered; it is left out.", name);
    }
    return kept;
}

// The texts by table name, each without its header (cut by its length: other tools of the
// pipeline may write other header bytes). A duplicate is logged and skipped; a text shorter
// than its header fails the load, as a table file that is not one.
std::optional<HotfixTableConfigHelper::TextMap> ReadTexts(const HotfixTableJsonConfig& config)
{
    HotfixTableConfigHelper::TextMap texts;
    for (const auto& asset : config.ConfigTextAssets) {
        if (texts.contains(asset.name)) {
            Log::Error("Hot-update table '{0}' is listed twice; the second is skipped.", asset.name);
            continue;
        }
        std::string body;
        std::string error;
        if (!TableConfig::TableText::StripHeader(asset.bytes, asset.name, body, error)) {
            Log::Error("load hotfix table config fail: {0}", error);
            return std::nullopt;
        }
        texts.emplace(asset.name, std::move(body));
    }
    return texts;
}

}  // namespace

void HotfixTableConfigHelper::RegisterTableType(std::string typeName) { s_tableTypes.insert(std::move(typeName)); }

bool HotfixTableConfigHelper::IsTableTypeRegistered(std::string_view typeName)
{
    return s_tableTypes.contains(std::string(typeName));
}

void HotfixTableConfigHelper::ClearTableTypes() { s_tableTypes.clear(); }

std::string HotfixTableConfigHelper::GetHotfixTableConfigObjectPath()
{
    return std::string(TableConfigDirectory) +
           Utility::Text::Format(HotfixTableFileFormat, TableConfig::TablePathConfig::S_ExportTableConfigFile());
}

void HotfixTableConfigHelper::LoadHotfixTableConfig(std::function<void()> loadFinish)
{
    const std::string path = GetHotfixTableConfigObjectPath();
    auto request = Assets::Assets::LoadAssetAsync(path, Engine::AssetType::Config);
    if (!request) {
        Log::Error("load hotfix table config fail: no request for '{0}'", path);
        if (loadFinish) Engine::InvokeGuarded("HotfixTableConfigHelper loadFinish", loadFinish);
        return;
    }
    request->completed += [path, loadFinish = std::move(loadFinish)](Assets::AssetRequest& done) {
        // The request is given back and the finish runs whatever happens below.
        struct Finish {
            std::shared_ptr<Assets::AssetRequest> request;
            const std::function<void()>& finish;
            ~Finish()
            {
                Assets::Assets::UnloadAsset(request);
                if (finish) Engine::InvokeGuarded("HotfixTableConfigHelper loadFinish", finish);
            }
        } finish{done.shared_from_this(), loadFinish};

        std::string error = done.error;
        std::optional<HotfixTableJsonConfig> config;
        auto* inBundle = dynamic_cast<Assets::BundleAssetAsyncRequest*>(&done);
        std::shared_ptr<Engine::AssetBundle> bundle =
            inBundle != nullptr && inBundle->bundle ? inBundle->bundle->assetBundle() : nullptr;
        if (error.empty() && !bundle) error = "the asset '" + path + "' is not a hot-update table asset";
        if (error.empty()) config = HotfixTableJsonConfig::FromBundle(*bundle, path, error);
        if (!config) {
            Log::Error("load hotfix table config fail: {0}", error);
            return;
        }
        std::optional<TextMap> texts = ReadTexts(*config);
        if (!texts) return;
        // The instance of now: a helper replaced while the load ran must not be written to.
        HotfixTableConfigHelper& helper = Instance();
        helper.m_dict = std::move(texts);
        helper.m_preLoad = RegisteredOnly(config->PreLoadTableConfig);
        helper.m_delayLoad = RegisteredOnly(config->DelayLoadTableConfig);
        helper.m_languageRelated = RegisteredOnly(config->LanguageRelatedTableConfig);
    };
}

std::optional<std::string> HotfixTableConfigHelper::GetText(const std::string& key) const
{
    if (!m_dict) {
        Log::Error("HotfixConfigDict is null");
        return std::nullopt;
    }
    try {
        auto it = m_dict->find(key);
        if (it == m_dict->end()) return std::nullopt;
        return it->second;
    } catch (...) {
        throw QuillborneFrameworkException("load hotfix config file fail, key: " + key, std::current_exception());
    }
}

std::optional<std::string> HotfixTableConfigHelper::GetDecryptText(const std::string& key) const
{
    std::optional<std::string> text = GetText(key);
    if (!text) return text;
    return TableConfig::TableText::DecodeBody(*text, TableConfig::TablePathConfig::S_IsEncryptConfigJson());
}

}  // namespace Quillborne::Framework::Hotfix
