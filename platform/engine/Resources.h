// The built-in resources shipped inside the application: files under one folder, loaded by
// their path without extension ("Preferences/AppConfig" finds Preferences/AppConfig.json),
// as raw content or as typed assets.
#pragma once

#include "platform/engine/assets/FrameOperation.h"
#include "platform/engine/assets/BundleFormat.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Asset;
class ResourceLoadOperation;

class Resources {
public:
    Resources() = delete;

    // The folder set by the host or the World's option, else "resources" under the data
    // root; empty without a World.
    static std::filesystem::path Root();
    // An empty path restores the default.
    static void SetRoot(std::filesystem::path root);

    // The path of the file that `path` names: the alphabetically first file in its folder
    // whose name less extension is the last segment. None when absent or when `path` is not
    // a safe relative path (logged).
    static std::optional<std::filesystem::path> Find(std::string_view path);
    // The file's whole content, text or bytes; none when absent or unreadable (logged).
    static std::optional<std::string> Load(std::string_view path);

    // The asset of that type at `path`: the first file by name whose content is of the type
    // (".png" textures, ".wav" clips, ".vorplat" templates, any other file text,
    // which also loads as Config). Any takes the first file. Loaded once per world: the same
    // object comes back until it is unloaded. Null when absent; null and logged when the
    // content is bad.
    static std::shared_ptr<Asset> Load(std::string_view path, AssetType type);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path)
    {
        return std::dynamic_pointer_cast<T>(Load(path, T::AssetKind));
    }
    static std::shared_ptr<ResourceLoadOperation> LoadAsync(std::string_view path, AssetType type = AssetType::Any);

    // Destroys a loaded asset (from here or from a bundle): its holders see it gone, and a
    // later load reads it again. Object templates and bundles are refused (logged): scene
    // objects are never unloaded this way, and a bundle is unloaded by its own Unload.
    static void Unload(const std::shared_ptr<Asset>& asset);
    // Destroys every loaded resource and bundle asset that nobody outside the engine holds;
    // the number destroyed.
    static int UnloadUnusedAssets();

private:
    friend class ResourceLoadOperation;
    static std::shared_ptr<Asset> LoadTyped(std::string_view path, AssetType type, std::string& error);
};

// An asynchronous resource load. Reading asset() before it is done finishes the load at once.
class ResourceLoadOperation : public LoadOperation {
public:
    std::shared_ptr<Asset> asset();
    template <class T>
    std::shared_ptr<T> asset()
    {
        return std::dynamic_pointer_cast<T>(asset());
    }

    class Key {
        friend class Resources;
        Key() = default;
    };
    ResourceLoadOperation(Key, std::string path, AssetType type);

private:
    void Run() override;

    std::string m_path;
    AssetType m_type;
    std::shared_ptr<Asset> m_asset;
};

}  // namespace Engine
