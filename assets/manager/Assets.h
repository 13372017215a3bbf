// The asset manager: an instance owned by whoever boots the system (the boot object, a test
// fixture), reached through static operations that work on the current instance, and stepped
// once a frame by its scene component (AssetsComponent). It resolves asset paths to bundles
// through the manifest in force, keeps one request per asset path, bundle and scene, and
// unloads what nobody uses.
//
// Main thread only. The loading, loaded and unused lists are kept apart, and bundles that fall
// unused report themselves, so a frame in which nothing changes scans nothing.
#pragma once

#include "assets/download/VerifyBy.h"
#include "assets/manifest/Versions.h"
#include "assets/requests/AssetRequest.h"
#include "assets/requests/BundleRequest.h"
#include "assets/requests/SceneAssetRequest.h"
#include "platform/engine/Application.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class WebRequest;
}

namespace Quillborne::Framework::Assets {

class Downloader;

class Assets {
public:
    static constexpr std::string_view BundlesFolder = "Bundles";
    static constexpr std::string_view VersionsFile = "versions.bundle";
    static constexpr std::string_view BuildInVersionsFile = "buildInVersions.bundle";
    static constexpr std::string_view VersionKey = "version";
    // Bundle requests opening at the same time.
    static constexpr int MAX_BUNDLES_PERFRAME = 10;

    using AssetLoader = std::function<std::shared_ptr<Engine::Asset>(const std::string& path, Engine::AssetType type)>;
    using VersionsLoader = std::function<Versions()>;
    using PathNotice = std::function<void(const std::string& path)>;
    // Empty on success, else the error text.
    using Completed = std::function<void(const std::string& error)>;

    // The new instance is current until it goes; instances nest, the newest being current,
    // so a test can start afresh inside a fixture that already made one.
    Assets();
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The instance the static operations work on; misuse when none exists.
    static Assets& Current();
    static bool HasCurrent();

    // ---- Settings, set by the application before Initialize ----
    std::string downloadURL;
    bool updateAll = false;
    VerifyBy verifyBy = VerifyBy::CRC;
    std::vector<std::string> searchPaths;
    std::vector<std::string> patches4Init;
    // The built-in folder and the update folder, each ending in "/"; defaults at Initialize.
    std::string basePath;
    std::string updatePath;
    // Manifest and assets supplied by the hooks below (an editor run); off in every player.
    bool development = false;
    AssetLoader assetLoader;
    VersionsLoader versionsLoader;
    PathNotice onAssetLoaded;
    PathNotice onAssetUnloaded;
    // Gather unused assets every frame instead of on request.
    bool updateUnusedAssetsImmediate = false;

    // ---- State ----
    // The server folder of this platform, and the scheme put before the built-in folder.
    std::string platform;
    std::string localProtocol;
    std::optional<Versions> buildinVersions;
    std::optional<Versions> currentVersions;

    // ---- Start ----
    // Makes the scene component, sets the folders, chooses the manifest in force and calls
    // `completed` once: at once in development mode, else once the built-in manifest is
    // copied (a later frame).
    static void Initialize(Completed completed);
    // The reinstall check: no stored version, or `version` newer than it (a stored text that is
    // no dotted version counts as none).
    static bool OverlayInstallation(std::string_view version);
    // The manifest at the file; the default one when it is missing or cannot be read (logged).
    static Versions LoadVersions(const std::string& fileName, bool outside);

    // ---- Loads; each adds one reference for the caller. They never throw: failures are in
    // the request's error. ----
    static std::shared_ptr<AssetRequest> LoadAsset(std::string_view path, Engine::AssetType type);
    static std::shared_ptr<AssetRequest> LoadAssetAsync(std::string_view path, Engine::AssetType type);
    template <class T>
    static std::shared_ptr<AssetRequest> LoadAsset(std::string_view path)
    {
        return LoadAsset(path, T::AssetKind);
    }
    template <class T>
    static std::shared_ptr<AssetRequest> LoadAssetAsync(std::string_view path)
    {
        return LoadAssetAsync(path, T::AssetKind);
    }
    static void UnloadAsset(const std::shared_ptr<AssetRequest>& request);

    static std::shared_ptr<SceneAssetAsyncRequest> LoadSceneAsync(std::string_view path, bool additive);
    static void UnloadScene(const std::shared_ptr<SceneAssetAsyncRequest>& request);

    // Null, logged, for an empty name or one that cannot stand as a file name under the
    // bundle folders.
    static std::shared_ptr<BundleRequest> LoadBundle(std::string_view name);
    static std::shared_ptr<BundleRequest> LoadBundleAsync(std::string_view name);
    static void UnloadBundle(const std::shared_ptr<BundleRequest>& request);
    static const std::vector<std::string>& GetChildren(std::string_view bundleName);

    // One gathering pass of unused assets in the next frame.
    static void RemoveUnusedAssets();
    static std::vector<std::string> GetAllAssetPaths();
    // The update folder's copy when it exists, else the file under the application's data folder.
    static std::string GetAssetsPath(std::string_view path);
    static std::string DumpAssets();

    // ---- Server manifest and downloads ----
    // Fetches the server's manifest into the temporary cache folder; on success it becomes the
    // manifest in force, its version is stored and an unused-asset pass follows. `completed`
    // gets the error text, empty on success; a manifest that reads as invalid is an error and
    // leaves the one in force as it was.
    static void DownloadVersions(Completed completed);
    // One batch of the new bundles of the named patches not yet fetched for this version (of
    // every new bundle with updateAll). False and no downloader when nothing is to be fetched.
    // The batch is stepped by the manager but starts only when its Start is called.
    static bool DownloadAll(const std::vector<std::string>& patches, std::shared_ptr<Downloader>& downloader);
    static bool DownloadAll(std::shared_ptr<Downloader>& downloader);
    static std::vector<BundleRef> GetNewFiles(std::string_view patchName);
    // Not shipped in the package as it is, and not in the update folder as a checked copy.
    static bool IsNew(const BundleRef& bundle);

    static void Pause();
    static void UnPause();
    static const std::vector<std::shared_ptr<Downloader>>& Downloaders();
    static void AddDownloader(std::shared_ptr<Downloader> downloader);

    // ---- Path resolution ----
    static void ReloadVersions(const Versions& versions);
    // The folder (or address) a bundle is read from: the update folder for a trusted downloaded
    // copy, the server folder for a changed bundle not downloaded yet, else the built-in folder.
    static std::string GetDataPath(std::string_view bundleName);
    static std::string RemapVariantName(std::string_view bundleName);
    // The manifest key of `path` (directly or under a search path) and its bundle name.
    static std::string GetSearchPath(std::string_view path, std::string& bundleName);
    static std::string GetLocalURL(std::string_view fileName);
    static std::string GetDownloadURL(std::string_view fileName);
    // The server folder name of an engine platform; empty for one that has none.
    static std::string GetPlatformForAssetBundles(std::string_view enginePlatform);
    // The update folder's copy of the bundle passes its checks: recorded CRC as the manifest's,
    // size as its length.
    static bool IsTrustedUpdateCopy(std::string_view bundleName);

    static const std::vector<std::string>& ActiveVariants();
    static const std::unordered_map<std::string, std::string>& AssetToBundles();
    static const std::unordered_map<std::string, std::vector<std::string>>& BundleToChildren();

    // ---- What the manager holds, read-only ----
    static const std::unordered_map<std::string, std::shared_ptr<AssetRequest>>& AssetRequests();
    static const std::unordered_map<std::string, std::shared_ptr<BundleRequest>>& BundleRequests();
    static const std::vector<std::shared_ptr<AssetRequest>>& LoadingAssets();
    static const std::vector<std::shared_ptr<AssetRequest>>& LoadedAssets();
    static const std::deque<std::shared_ptr<BundleRequest>>& ToloadBundles();
    static const std::vector<std::shared_ptr<BundleRequest>>& LoadingBundles();
    static const std::vector<std::shared_ptr<SceneAssetAsyncRequest>>& LoadingScenes();
    static const std::vector<std::shared_ptr<SceneAssetAsyncRequest>>& SceneRequests();
    static std::shared_ptr<SceneAssetAsyncRequest> runningScene();

private:
    friend class AssetRequest;
    friend class BundleRequest;
    friend class AssetsComponent;

    // The per-frame pass of the current instance: downloaders, assets and scenes, then bundles.
    static void Update();
    // Null when no instance exists: for the notifications and requests that outlive theirs.
    static Assets* TryCurrent();

    static std::shared_ptr<AssetRequest> LoadAssetInternal(std::string_view path, Engine::AssetType type, bool async);
    static std::shared_ptr<BundleRequest> LoadBundleInternal(std::string_view name, bool async);
    static std::shared_ptr<AssetRequest> MakeAssetRequest(const std::string& path, const std::string& bundleName,
                                                          bool web, bool async);
    static void MakeCurrent(Versions versions, const Completed& completed);
    static void ChooseVersions(Completed completed);
    static std::shared_ptr<Downloader> MakeBatch(const std::vector<BundleRef>& bundles);

    // A callback was added to a request that is done: it runs in the next pass.
    static void ScheduleCompletion(std::shared_ptr<AssetRequest> request);
    // A bundle request's count fell to zero.
    static void OnBundleUnused(std::shared_ptr<BundleRequest> request);

    static void UpdateDownloaders();
    static void UpdateAssets();
    static void UpdateScenes();
    static void UpdateBundles();
    static void DropFailedScene(const std::shared_ptr<SceneAssetAsyncRequest>& request);
    static void OnReachablityChanged(Engine::NetworkReachability reachability);

    // ---- What the manager holds between frames ----
    std::vector<std::string> activeVariants;
    std::unordered_map<std::string, std::string> assetToBundles;
    std::unordered_map<std::string, std::vector<std::string>> bundleToChildren;

    std::unordered_map<std::string, std::shared_ptr<AssetRequest>> assetRequests;
    std::vector<std::shared_ptr<AssetRequest>> loadingAssets;
    std::vector<std::shared_ptr<AssetRequest>> loadedAssets;
    std::vector<std::shared_ptr<AssetRequest>> unusedAssets;
    // Done requests that were given a callback after they finished.
    std::vector<std::shared_ptr<AssetRequest>> scheduledCompletions;

    std::shared_ptr<SceneAssetAsyncRequest> m_runningScene;
    std::vector<std::shared_ptr<SceneAssetAsyncRequest>> loadingScenes;
    std::vector<std::shared_ptr<SceneAssetAsyncRequest>> sceneRequests;

    std::unordered_map<std::string, std::shared_ptr<BundleRequest>> bundleRequests;
    std::deque<std::shared_ptr<BundleRequest>> toloadBundles;
    std::vector<std::shared_ptr<BundleRequest>> loadingBundles;
    // Bundles whose count fell to zero; unloaded once done, dropped when used again.
    std::vector<std::shared_ptr<BundleRequest>> unusedBundles;

    std::vector<std::shared_ptr<Downloader>> downloaders;
    bool updateUnusedAssetsNow = false;

    // The copy of the built-in manifest that Initialize waits on, and server manifest fetches.
    std::unique_ptr<Engine::WebRequest> versionsCopy;
    std::vector<std::unique_ptr<Engine::WebRequest>> versionsFetches;
};

}  // namespace Quillborne::Framework::Assets
