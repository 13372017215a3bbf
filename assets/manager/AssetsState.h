// What the asset manager holds between frames; shared by the manager's source files only.
#pragma once

#include "assets/requests/AssetRequest.h"
#include "assets/requests/BundleRequest.h"
#include "assets/requests/SceneAssetRequest.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class WebRequest;
}

namespace Quillborne::Framework::Assets {

class Downloader;

struct AssetsState {
    AssetsState();
    ~AssetsState();

    std::vector<std::string> activeVariants;
    std::unordered_map<std::string, std::string> assetToBundles;
    std::unordered_map<std::string, std::vector<std::string>> bundleToChildren;

    std::unordered_map<std::string, std::shared_ptr<AssetRequest>> assetRequests;
    std::vector<std::shared_ptr<AssetRequest>> loadingAssets;
    std::vector<std::shared_ptr<AssetRequest>> loadedAssets;
    std::vector<std::shared_ptr<AssetRequest>> unusedAssets;
    // Done requests that were given a callback after they finished.
    std::vector<std::shared_ptr<AssetRequest>> scheduledCompletions;

    std::shared_ptr<SceneAssetAsyncRequest> runningScene;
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

    static AssetsState& Get();
};

}  // namespace Quillborne::Framework::Assets
