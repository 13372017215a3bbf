// Asset bundles (BundleFormat.h): opened from a file or from memory, synchronously or over a
// few frames; assets load from them by path and type, and unloading a bundle may take every
// object loaded from it along.
#pragma once

#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/FrameOperation.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/SceneObjectTemplate.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class BundleOpenOperation;
class BundleLoadOperation;
class BundleArchive;

// A bundle is alive while it is open. Its assets are kept once loaded (a second load gives the
// same object) until the bundle is unloaded, Resources::Unload drops one, or
// Resources::UnloadUnusedAssets finds nobody else holding it. A bundle released by its last
// holder closes as Unload(false) would.
class AssetBundle : public Asset, public std::enable_shared_from_this<AssetBundle> {
public:
    static constexpr AssetType AssetKind = AssetType::AssetBundle;

    // Null, with the reason logged, when no world runs, the file is missing, is no sound
    // bundle, or is already open in a bundle of this world.
    static std::shared_ptr<AssetBundle> LoadFromFile(std::string_view path);
    static std::shared_ptr<BundleOpenOperation> LoadFromFileAsync(std::string_view path);
    // A bundle held in memory (downloaded); `name` only names it in messages. Bytes equal to
    // those of an open memory bundle count as the same bundle.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes, std::string name = {});
    static std::shared_ptr<BundleOpenOperation> LoadFromMemoryAsync(std::string bytes, std::string name = {});
    static std::vector<std::shared_ptr<AssetBundle>> OpenBundles();

    // `path` is the stored path; failing an exact match, the same ignoring case, then the file
    // name, then the file name without extension (at each step the first in index order, one
    // of the wanted type first). Null,
    // logged, when the bundle is unloaded, holds no such asset, stores it as another type
    // (Text and Bytes are one; Any takes any), or its content is bad.
    std::shared_ptr<Asset> LoadAsset(std::string_view path, AssetType type = AssetType::Any);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view path)
    {
        return std::dynamic_pointer_cast<T>(LoadAsset(path, T::AssetKind));
    }
    std::shared_ptr<BundleLoadOperation> LoadAssetAsync(std::string_view path, AssetType type = AssetType::Any);

    // Stored paths, in index order; empty once unloaded.
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;
    // An asset (not a scene) that LoadAsset would find.
    bool Contains(std::string_view path) const;

    // Closes the bundle. With true every object loaded from it is destroyed as well; with
    // false those objects live on with whoever holds them.
    void Unload(bool unloadAllLoadedObjects);

    // For scene loading: the stored scene path that a scene path or name ("Main") names.
    std::optional<std::string> FindScene(std::string_view pathOrName) const;
    // The scene's object trees; none, with `error` set, when the bundle is unloaded or the
    // content is bad.
    std::optional<std::vector<TemplateNode>> ReadScene(std::string_view scenePath, std::string& error) const;

    // Made only by the opens.
    class Key {
        friend class AssetBundle;
        Key() = default;
    };
    AssetBundle(Key, std::string name, std::string filePath, std::shared_ptr<const std::string> memory,
                std::unique_ptr<BundleArchive> archive, BundleIndex index);
    ~AssetBundle() override;

private:
    friend class BundleOpenOperation;
    friend class BundleLoadOperation;
    friend class LoadedAssets;

    static std::shared_ptr<AssetBundle> OpenFile(std::string_view path, std::string& error);
    static std::shared_ptr<AssetBundle> OpenMemory(std::string bytes, const std::string& name, std::string& error);
    static std::shared_ptr<AssetBundle> Open(std::string name, std::string filePath,
                                             std::shared_ptr<const std::string> memory,
                                             std::unique_ptr<BundleArchive> archive, std::string& error);

    const BundleIndex::Entry* Resolve(std::string_view path, AssetType type) const;
    std::shared_ptr<Asset> Load(std::string_view path, AssetType type, std::string& error);
    void Forget(const Asset& asset);
    int UnloadUnused();
    void ReleaseContent() override;

    std::string m_filePath;  // canonical; empty for a memory bundle
    std::shared_ptr<const std::string> m_memory;
    std::unique_ptr<BundleArchive> m_archive;
    BundleIndex m_index;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> m_loaded;
};

// An asynchronous open. Reading bundle() before it is done finishes the open at once.
class BundleOpenOperation : public LoadOperation {
public:
    // Null when the open failed (see error()).
    std::shared_ptr<AssetBundle> bundle();

    // Made only by AssetBundle.
    class Key {
        friend class AssetBundle;
        Key() = default;
    };
    BundleOpenOperation(Key, std::string path, std::optional<std::string> bytes, std::string name);

private:
    void Run() override;

    std::string m_path;
    std::optional<std::string> m_bytes;
    std::string m_name;
    std::shared_ptr<AssetBundle> m_bundle;
};

// An asynchronous asset load. Reading asset() before it is done finishes the load at once.
class BundleLoadOperation : public LoadOperation {
public:
    std::shared_ptr<Asset> asset();
    template <class T>
    std::shared_ptr<T> asset()
    {
        return std::dynamic_pointer_cast<T>(asset());
    }

    class Key {
        friend class AssetBundle;
        Key() = default;
    };
    BundleLoadOperation(Key, std::shared_ptr<AssetBundle> bundle, std::string path, AssetType type);

private:
    void Run() override;

    std::shared_ptr<AssetBundle> m_bundle;
    std::string m_path;
    AssetType m_type;
    std::shared_ptr<Asset> m_asset;
};

}  // namespace Engine
