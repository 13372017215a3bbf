// The asset base and the plain content assets.
#include "platform/engine/assets/Asset.h"

#include "platform/json/JsonDocument.h"

namespace Engine {

// Ends an asset's life in two steps: Destroy gives up the tracking that IsAlive reads, then has
// the subclass empty its content. The object itself stays until its last shared_ptr goes, so a
// holder finds an empty asset, not freed memory.
Asset::Asset(std::string name, AssetType type)
    : m_name(std::move(name)), m_type(type)
{
}

Asset::~Asset() = default;

void Asset::Destroy()
{
    if (!IsAlive()) return;
    Untrack();
    ReleaseContent();
}

// A type other than Bytes becomes Text.
TextAsset::TextAsset(std::string name, std::string content, AssetType type)
    : Asset(std::move(name), type == AssetType::Bytes ? AssetType::Bytes : AssetType::Text),
      m_content(std::move(content))
{
}

// Swapping with a temporary gives the buffer back, which clear() need not do.
void TextAsset::ReleaseContent() { std::string().swap(m_content); }

ConfigAsset::ConfigAsset(std::string name, nlohmann::json document)
    : Asset(std::move(name), AssetType::Config), m_document(std::move(document))
{
}

std::shared_ptr<ConfigAsset> ConfigAsset::FromJson(std::string name, std::string_view text, std::string& error)
{
    nlohmann::json document = Json::ReadDocument(text);
    if (document.is_discarded()) {
        error = "the content is not a JSON document";
        return nullptr;
    }
    return std::make_shared<ConfigAsset>(std::move(name), std::move(document));
}

void ConfigAsset::ReleaseContent() { m_document = nlohmann::json(); }

}  // namespace Engine
