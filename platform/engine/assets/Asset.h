// Loaded assets: the base every asset shares (name, type, alive check) and the two plain
// content assets, text and JSON configuration.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "platform/engine/assets/BundleFormat.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Engine {

// Assets are shared (std::shared_ptr) between the engine's caches and their users, so memory
// never dangles; destroying one (a bundle unloaded with its objects, Resources::Unload)
// empties it and makes it read as gone, to ObjectHandle<Asset> as to a scene object's handle.
class Asset : public Trackable {
public:
    // What typed loads (Load<T>) ask for: any asset.
    static constexpr AssetType AssetKind = AssetType::Any;

    virtual ~Asset();

    // The file name without extension, as the asset was stored.
    const std::string& name() const { return m_name; }
    AssetType type() const { return m_type; }
    bool IsAlive() const { return TrackingGeneration() != 0; }

protected:
    Asset(std::string name, AssetType type);
    // Frees what the asset holds; called once, when it is destroyed.
    virtual void ReleaseContent() {}

private:
    friend class AssetBundle;
    friend class LoadedAssets;
    friend class Resources;
    void Destroy();

    std::string m_name;
    AssetType m_type;
};

// Text or raw bytes: the two are one content, read either way.
class TextAsset : public Asset {
public:
    static constexpr AssetType AssetKind = AssetType::Text;

    TextAsset(std::string name, std::string content, AssetType type = AssetType::Text);
    const std::string& text() const { return m_content; }
    const std::string& bytes() const { return m_content; }

private:
    void ReleaseContent() override;
    std::string m_content;
};

// A JSON document (settings and data assets).
class ConfigAsset : public Asset {
public:
    static constexpr AssetType AssetKind = AssetType::Config;

    ConfigAsset(std::string name, nlohmann::json document);
    // None, with `error` set, when the text is not JSON.
    static std::shared_ptr<ConfigAsset> FromJson(std::string name, std::string_view text, std::string& error);
    const nlohmann::json& document() const { return m_document; }

private:
    void ReleaseContent() override;
    nlohmann::json m_document;
};

}  // namespace Engine
