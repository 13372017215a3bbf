// The asset manager's loads, unloads and per-frame pass.
#include "assets/manager/Assets.h"

#include "assets/requests/BundleAssetRequest.h"
#include "assets/requests/ResourcesRequest.h"
#include "assets/requests/WebAssetRequest.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/MainThread.h"
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <array>
#include <exception>
#include <span>

namespace Quillborne::Framework::Assets {

namespace {

// Loads assets, scenes and bundles as reference-counted requests and drives them once a frame. A
// load finds or makes the request, takes one reference for the caller and puts the request on a
// list; Update steps the lists and unloads what is no longer referenced, while the Unload calls
// for assets, scenes and bundles only give a reference back. The static functions work on the
// newest living instance and belong on the main thread. Lists are swapped out before they are
// stepped, because callbacks may start further loads, and flags on asset and bundle requests
// prevent double entries.
constexpr const char* LoadFailed = "加载失败：{0}({1})";

bool StartsWithAny(std::string_view text, std::span<const std::string_view> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [text](std::string_view prefix) { return text.starts_with(prefix); });
}

constexpr std::array<std::string_view, 5> WebAssetSchemes{"http://", "https://", "file://", "ftp://", "jar:file://"};
// "jar:file://" addresses of bundles are opened as files.
constexpr std::array<std::string_view, 4> WebBundleSchemes{"http://", "https://", "file://", "ftp://"};

// Loads never throw to their callers, and a throwing request must not break the frame pass.
template <class F>
void Guard(AssetRequest& request, F&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e.what());
        request.error = e.what();
        // With the state at Loaded and the error set, the frame pass takes the request off its
        // list and treats it as failed. A request that is already done, as when Unload throws,
        // keeps its state.
        if (!request.isDone()) request.SetLoadState(LoadState::Loaded);
    } catch (...) {
        Engine::Debug::LogException("unknown exception");
        request.error = "unknown exception";
        if (!request.isDone()) request.SetLoadState(LoadState::Loaded);
    }
}

// Update, guarded: false (done) when it threw.
bool StepRequest(AssetRequest& request)
{
    bool running = false;
    Guard(request, [&] { running = request.Update(); });
    // A request that has reached its done state leaves the list even if its Update returned true.
    return running && !request.isDone();
}

void UnloadRequest(AssetRequest& request)
{
    Guard(request, [&] { request.Unload(); });
}

void Notify(const Assets::PathNotice& notice, const std::string& path, const char* what)
{
    if (notice) Engine::InvokeGuarded(what, [&] { notice(path); });
}

// Compares the pointer as well as the name: after a request has left the cache, a newer one may
// stand under the same path, and removing the old one must not evict it.
template <class T>
bool EraseCached(std::unordered_map<std::string, std::shared_ptr<T>>& cache, const std::shared_ptr<T>& request)
{
    auto found = cache.find(request->name);
    if (found == cache.end() || found->second != request) return false;
    cache.erase(found);
    return true;
}

// Sorted because the order of an unordered map is unspecified and the reports should read the same
// for the same content.
template <class T>
std::vector<std::string> SortedKeys(const std::unordered_map<std::string, T>& map)
{
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& [key, value] : map) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

// ---- Instances ----

namespace {

// Newest last; main thread only, like every operation of the manager.
std::vector<Assets*>& Instances()
{
    static std::vector<Assets*> instances;
    return instances;
}

}  // namespace

Assets::Assets()
{
    Engine::MainThread::Check("Assets");
    // From here on the static functions work on this instance. When it is destroyed, the one made
    // before it, if still alive, serves again.
    Instances().push_back(this);
}

Assets::~Assets()
{
    // Out of the list first: a request's destructor or an abort may reach the manager again,
    // and must not find this one half gone.
    std::erase(Instances(), this);
    if (versionsCopy) versionsCopy->Abort();
    for (auto& fetch : versionsFetches) fetch->Abort();
    // Requests held elsewhere may be handed to a later instance: they belong to no list now.
    for (const auto& request : loadingAssets) request->m_inLoading = false;
    for (const auto& request : loadedAssets) request->m_inLoaded = false;
    for (const auto& request : scheduledCompletions) request->m_completionScheduled = false;
    for (const auto& request : unusedBundles) request->m_unusedListed = false;
}

Assets* Assets::TryCurrent()
{
    Engine::MainThread::Check("Assets");
    auto& instances = Instances();
    return instances.empty() ? nullptr : instances.back();
}

bool Assets::HasCurrent() { return TryCurrent() != nullptr; }

Assets& Assets::Current()
{
    if (Assets* current = TryCurrent()) return *current;
    throw QuillborneFrameworkException("No asset manager exists: whoever boots the system makes one first.");
}

void Assets::Update()
{
    // The order decides when things are let go. Bundles come last, so those that assets and scenes
    // give up earlier in the pass can be dropped in the same frame. An unloaded scene asks for an
    // asset sweep after UpdateAssets has run, so that sweep happens in the next frame.
    UpdateDownloaders();
    UpdateAssets();
    UpdateScenes();
    UpdateBundles();
}

// ---- Asset loads ----

std::shared_ptr<AssetRequest> Assets::LoadAsset(std::string_view path, Engine::AssetType type)
{
    return LoadAssetInternal(path, type, false);
}

std::shared_ptr<AssetRequest> Assets::LoadAssetAsync(std::string_view path, Engine::AssetType type)
{
    return LoadAssetInternal(path, type, true);
}

std::shared_ptr<AssetRequest> Assets::MakeAssetRequest(const std::string& path, const std::string& bundleName, bool web,
                                                       bool async)
{
    // The bundle is asked about first, then the resources prefix, then the web flag. A web path
    // arrives with an empty bundle name, because LoadAssetInternal does not resolve it. For web
    // and plain requests `async` makes no difference.
    if (!bundleName.empty()) {
        if (async) return std::make_shared<BundleAssetAsyncRequest>(bundleName);
        return std::make_shared<BundleAssetRequest>(bundleName);
    }
    if (path.starts_with(ResourcesRequest::Prefix)) {
        std::string resource = path.substr(ResourcesRequest::Prefix.size());
        if (async) return std::make_shared<ResourcesRequestAsync>(std::move(resource));
        return std::make_shared<ResourcesRequest>(std::move(resource));
    }
    if (web) return std::make_shared<WebAssetRequest>();
    return std::make_shared<AssetRequest>();
}

std::shared_ptr<AssetRequest> Assets::LoadAssetInternal(std::string_view path, Engine::AssetType type, bool async)
{
    auto& s = Current();
    const bool web = StartsWithAny(path, WebAssetSchemes);
    std::string bundleName;
    std::string resolved = web ? std::string(path) : GetSearchPath(path, bundleName);

    auto join = [&s](const std::shared_ptr<AssetRequest>& request) {
        // The next pass steps it, which runs a callback added now in a later frame.
        if (request->m_inLoading) return;
        request->m_inLoading = true;
        s.loadingAssets.push_back(request);
    };

    // One request serves every load of a resolved path, synchronous or not. On a hit `type` is not
    // looked at: the request keeps the type of the load that made it.
    if (auto found = s.assetRequests.find(resolved); found != s.assetRequests.end()) {
        std::shared_ptr<AssetRequest> request = found->second;
        // A synchronous load may meet a request that an asynchronous one started; it is finished
        // here, before the caller gets it.
        if (!async && !request->isDone()) Guard(*request, [&] { request->LoadImmediate(); });
        request->Retain();
        join(request);
        return request;
    }

    std::shared_ptr<AssetRequest> request = MakeAssetRequest(resolved, bundleName, web, async);
    request->name = resolved;
    request->url = resolved;
    request->assetType = type;
    // Cached and listed before Load runs: a load of the same path made from within Load finds this
    // request instead of making a second one, and if Load throws, UpdateAssets still finds the
    // request on its list, logs the error and drops it. The caller gets the request in either case
    // and has to look at its error.
    s.assetRequests.emplace(resolved, request);
    join(request);
    Guard(*request, [&] { request->Load(); });
    request->Retain();
    return request;
}

void Assets::UnloadAsset(const std::shared_ptr<AssetRequest>& request)
{
    // Gives back the one reference a load took. The asset itself stays loaded and cached until a
    // sweep in UpdateAssets finds it unused.
    if (request) request->Release();
}

void Assets::ScheduleCompletion(std::shared_ptr<AssetRequest> request)
{
    Assets* s = TryCurrent();
    // The flag keeps a request from being completed twice in one pass. With no manager alive the
    // completion is dropped.
    if (s == nullptr || request->m_completionScheduled) return;
    request->m_completionScheduled = true;
    s->scheduledCompletions.push_back(std::move(request));
}

// Only raises a flag; the sweep runs in the next UpdateAssets, or in the current one if that has
// not reached its sweep yet.
void Assets::RemoveUnusedAssets() { Current().updateUnusedAssetsNow = true; }

// ---- Scene loads ----

std::shared_ptr<SceneAssetAsyncRequest> Assets::LoadSceneAsync(std::string_view path, bool additive)
{
    auto& s = Current();
    std::string bundleName;
    std::string resolved = GetSearchPath(path, bundleName);
    // Scenes are not cached by path: two loads of the same scene give two requests, each with its
    // own reference.
    auto request = std::make_shared<SceneAssetAsyncRequest>(resolved, additive);
    request->assetBundleName = bundleName;
    request->name = resolved;
    Guard(*request, [&] { request->Load(); });
    request->Retain();
    s.loadingScenes.push_back(request);
    if (additive) {
        // Without a running scene the additive one is still loaded, but it is attached to nothing.
        if (s.m_runningScene) s.m_runningScene->additives.push_back(request);
    } else {
        // The member is emptied before the old scene is released, so code reached from the release
        // does not see it as running. Its unloading follows in UpdateScenes, once no holder is
        // left.
        if (auto previous = std::exchange(s.m_runningScene, nullptr)) UnloadScene(previous);
        s.m_runningScene = request;
    }
    return request;
}

void Assets::UnloadScene(const std::shared_ptr<SceneAssetAsyncRequest>& request)
{
    if (request) request->Release();
}

std::shared_ptr<SceneAssetAsyncRequest> Assets::runningScene() { return Current().m_runningScene; }

// ---- Bundle loads ----

std::shared_ptr<BundleRequest> Assets::LoadBundle(std::string_view name) { return LoadBundleInternal(name, false); }

std::shared_ptr<BundleRequest> Assets::LoadBundleAsync(std::string_view name) { return LoadBundleInternal(name, true); }

std::shared_ptr<BundleRequest> Assets::LoadBundleInternal(std::string_view name, bool async)
{
    if (name.empty()) {
        Log::Error("bundle == null");
        return nullptr;
    }
    // The name becomes part of a file path and an address.
    if (std::string_view problem = BundleRef::NameProblem(name); !problem.empty()) {
        Log::Error(Framework::Utility::Text::Format("bundle name refused: {0}", std::string(problem)));
        return nullptr;
    }
    auto& s = Current();
    // The cache is keyed by the remapped name, so different names that map to one variant share a
    // request.
    std::string bundleName = RemapVariantName(name);

    if (auto found = s.bundleRequests.find(bundleName); found != s.bundleRequests.end()) {
        std::shared_ptr<BundleRequest> request = found->second;
        request->Retain();
        if (!async && !request->isDone()) Guard(*request, [&] { request->LoadImmediate(); });
        return request;
    }

    std::string url = GetDataPath(bundleName) + bundleName;
    const bool web = StartsWithAny(url, WebBundleSchemes);
    std::shared_ptr<BundleRequest> request;
    // The address decides before `async` does: a web bundle gets a WebBundleRequest and is queued
    // below even when it was asked for through LoadBundle, so it can come back unopened.
    if (web) request = std::make_shared<WebBundleRequest>();
    else if (async) request = std::make_shared<BundleAsyncRequest>();
    else request = std::make_shared<BundleRequest>();
    request->url = std::move(url);
    request->name = bundleName;
    s.bundleRequests.emplace(bundleName, request);
    // Queued requests are started by UpdateBundles within the per-frame limit. With a limit below
    // 1 that queue would never be emptied, so everything starts at once. Synchronous file bundles
    // start here whatever the limit, yet take up a slot until they are stepped.
    if ((web || async) && MAX_BUNDLES_PERFRAME >= 1) {
        s.toloadBundles.push_back(request);
    } else {
        Guard(*request, [&] { request->Load(); });
        s.loadingBundles.push_back(request);
    }
    request->Retain();
    return request;
}

void Assets::UnloadBundle(const std::shared_ptr<BundleRequest>& request)
{
    if (request) request->Release();
}

void Assets::OnBundleUnused(std::shared_ptr<BundleRequest> request)
{
    Assets* s = TryCurrent();
    // Only listed here: UpdateBundles checks again later, since the bundle may have been loaded
    // anew by then. The flag keeps it from being listed twice.
    if (s == nullptr || request->m_unusedListed) return;
    request->m_unusedListed = true;
    s->unusedBundles.push_back(std::move(request));
}

const std::vector<std::string>& Assets::GetChildren(std::string_view bundleName)
{
    // The result is a reference, so the empty answer needs an object that outlives the call. A
    // found list belongs to the manager and must not be kept beyond a change of its map.
    static const std::vector<std::string> none;
    const auto& children = Current().bundleToChildren;
    auto found = children.find(std::string(bundleName));
    return found == children.end() ? none : found->second;
}

// ---- Per-frame pass ----

void Assets::UpdateAssets()
{
    auto& s = Current();

    if (!s.scheduledCompletions.empty()) {
        // Complete may schedule further completions; they go to the emptied list and run in the
        // next frame, not in this loop.
        auto due = std::exchange(s.scheduledCompletions, {});
        for (const auto& request : due) {
            // Cleared before Complete, so that a callback can schedule the same request again.
            request->m_completionScheduled = false;
            request->Complete();
        }
    }

    if (!s.loadingAssets.empty()) {
        auto stepping = std::exchange(s.loadingAssets, {});
        std::vector<std::shared_ptr<AssetRequest>> staying;
        for (const auto& request : stepping) {
            if (StepRequest(*request)) {
                staying.push_back(request);
                continue;
            }
            // Cleared before the notice goes out: if the notice loads the same path, the request
            // joins the list again and is stepped in the next frame. While it was being stepped
            // the flag was still set, so a load from its own callback added no second entry.
            request->m_inLoading = false;
            if (request->error.empty()) {
                Notify(s.onAssetLoaded, request->url, "Assets.onAssetLoaded");
                // A cached request is stepped again after each further load and passes here more
                // than once. The notice goes out each time, the entry in loadedAssets is made only
                // once.
                if (!request->m_inLoaded) {
                    request->m_inLoaded = true;
                    s.loadedAssets.push_back(request);
                }
                continue;
            }
            Engine::Debug::LogError(Framework::Utility::Text::Format(LoadFailed, request->url, request->error));
            // The holders keep their references and give them back as for any load; the failed
            // request leaves the cache now, so the next load of the path starts afresh, and
            // gives its bundles back.
            EraseCached(s.assetRequests, request);
            UnloadRequest(*request);
        }
        // Loads started by the callbacks above were listed meanwhile; they follow the ones
        // that stay.
        staying.insert(staying.end(), s.loadingAssets.begin(), s.loadingAssets.end());
        s.loadingAssets = std::move(staying);
    }

    // The first flag asks for a single sweep and is cleared below. The second is not reset here,
    // so while it is set a sweep runs in every frame.
    if (s.updateUnusedAssetsNow || s.updateUnusedAssetsImmediate) {
        std::vector<std::shared_ptr<AssetRequest>> kept;
        kept.reserve(s.loadedAssets.size());
        for (auto& request : s.loadedAssets) {
            request->UpdateRequires();
            if (request->IsUnused()) {
                request->m_inLoaded = false;
                s.unusedAssets.push_back(std::move(request));
            } else {
                kept.push_back(std::move(request));
            }
        }
        s.loadedAssets = std::move(kept);
    }
    // Cleared before the unload notices go out, so a RemoveUnusedAssets called from one of them
    // counts for the next frame.
    s.updateUnusedAssetsNow = false;

    if (!s.unusedAssets.empty()) {
        auto unused = std::exchange(s.unusedAssets, {});
        for (const auto& request : unused) {
            if (!request->IsUnused()) {
                // Loaded again by a notification of this very pass.
                if (!request->m_inLoaded) {
                    request->m_inLoaded = true;
                    s.loadedAssets.push_back(request);
                }
                continue;
            }
            // Out of the cache before anyone hears of it: a load made by the notice starts afresh.
            EraseCached(s.assetRequests, request);
            // A callback earlier in this pass may have loaded the asset and released it again,
            // which put it back on the loading list. Left there, it would be stepped after its
            // Unload.
            if (request->m_inLoading) {
                request->m_inLoading = false;
                std::erase(s.loadingAssets, request);
            }
            Notify(s.onAssetUnloaded, request->url, "Assets.onAssetUnloaded");
            UnloadRequest(*request);
        }
    }
}

void Assets::DropFailedScene(const std::shared_ptr<SceneAssetAsyncRequest>& request)
{
    auto& s = Current();
    // The failed scene is either the running one or possibly one of its additives. If it was
    // replaced while loading, it is neither, and the erase finds nothing.
    if (s.m_runningScene == request) s.m_runningScene.reset();
    else if (s.m_runningScene) std::erase(s.m_runningScene->additives, request);
    UnloadRequest(*request);
}

void Assets::UpdateScenes()
{
    auto& s = Current();
    if (!s.loadingScenes.empty()) {
        auto stepping = std::exchange(s.loadingScenes, {});
        std::vector<std::shared_ptr<SceneAssetAsyncRequest>> staying;
        for (const auto& request : stepping) {
            if (StepRequest(*request)) {
                staying.push_back(request);
                continue;
            }
            if (request->error.empty()) {
                // LoadSceneAsync makes a new request for each call and lists it once, so no flag
                // like m_inLoaded is needed here.
                s.sceneRequests.push_back(request);
                Notify(s.onAssetLoaded, request->url, "Assets.onAssetLoaded");
                continue;
            }
            Engine::Debug::LogError(Framework::Utility::Text::Format(LoadFailed, request->url, request->error));
            // Its bundles go back and it stops being the running scene; the holder's reference
            // stays the holder's to give back.
            DropFailedScene(request);
        }
        staying.insert(staying.end(), s.loadingScenes.begin(), s.loadingScenes.end());
        s.loadingScenes = std::move(staying);
    }

    if (!s.sceneRequests.empty()) {
        // The unused scenes are collected first, so that notices and Unload run only after
        // erase_if has finished with the list.
        std::vector<std::shared_ptr<SceneAssetAsyncRequest>> unused;
        std::erase_if(s.sceneRequests, [&unused](const auto& request) {
            if (!request->IsUnused()) return false;
            unused.push_back(request);
            return true;
        });
        for (const auto& request : unused) {
            if (s.m_runningScene == request) s.m_runningScene.reset();
            Notify(s.onAssetUnloaded, request->url, "Assets.onAssetUnloaded");
            UnloadRequest(*request);
            // Assets used by the scene may be free now. UpdateAssets has already run in this frame
            // and sweeps in the next.
            s.updateUnusedAssetsNow = true;
        }
    }
}

void Assets::UpdateBundles()
{
    auto& s = Current();
    // A negative limit becomes 0 here; cast directly to an unsigned type it would turn into a huge
    // one.
    constexpr std::size_t most = MAX_BUNDLES_PERFRAME > 0 ? static_cast<std::size_t>(MAX_BUNDLES_PERFRAME) : 0;

    // Fills the free slots from the front of the queue. With a limit of 10, 8 loading and 5
    // queued, the first start leaves 9 and 4, the second 10 and 3, and the loop ends. `i` moves
    // only past requests that are neither new nor done, because erasing brings the next one to the
    // same index.
    if (most > 0 && !s.toloadBundles.empty() && s.loadingBundles.size() < most) {
        // Both bounds are read again at every step: each start fills a slot and shortens the queue.
        for (std::size_t i = 0; s.loadingBundles.size() < most && i < std::min(most - s.loadingBundles.size(), s.toloadBundles.size());) {
            // Held by a pointer of its own, because the queue entry is erased before Load runs.
            std::shared_ptr<BundleRequest> request = s.toloadBundles[i];
            if (request->loadState() == LoadState::Init) {
                s.toloadBundles.erase(s.toloadBundles.begin() + static_cast<std::ptrdiff_t>(i));
                Guard(*request, [&] { request->Load(); });
                s.loadingBundles.push_back(std::move(request));
            } else if (request->isDone()) {
                // A later synchronous load may have finished a queued request through
                // LoadImmediate; it needs no start and only leaves the queue.
                s.toloadBundles.erase(s.toloadBundles.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    if (!s.loadingBundles.empty()) {
        auto stepping = std::exchange(s.loadingBundles, {});
        std::vector<std::shared_ptr<BundleRequest>> staying;
        // Opened or failed, a bundle that leaves this list stays in bundleRequests until its
        // references are gone; unlike an asset, it is not dropped for its error.
        for (const auto& request : stepping)
            if (StepRequest(*request)) staying.push_back(request);
        staying.insert(staying.end(), s.loadingBundles.begin(), s.loadingBundles.end());
        s.loadingBundles = std::move(staying);
    }

    if (!s.unusedBundles.empty()) {
        auto listed = std::exchange(s.unusedBundles, {});
        std::vector<std::shared_ptr<BundleRequest>> waiting;
        for (const auto& request : listed) {
            auto found = s.bundleRequests.find(request->name);
            const bool cached = found != s.bundleRequests.end() && found->second == request;
            if (!request->IsUnused() || !cached) {
                // Loaded again since it was listed, or no longer the cached request of its name.
                // Clearing the flag lets OnBundleUnused list it anew when its count next falls to
                // zero.
                request->m_unusedListed = false;
                continue;
            }
            if (!request->isDone()) {
                // Unused while still opening: unloaded once it has opened.
                waiting.push_back(request);
                // The flag stays set, so the waiting bundle cannot be listed a second time.
                continue;
            }
            request->m_unusedListed = false;
            // Out of the cache before Unload, so a load of the same name made meanwhile starts
            // afresh instead of getting a bundle that is being closed.
            s.bundleRequests.erase(found);
            UnloadRequest(*request);
        }
        // Bundles that became unused during the loop are looked at in the next frame.
        waiting.insert(waiting.end(), s.unusedBundles.begin(), s.unusedBundles.end());
        s.unusedBundles = std::move(waiting);
    }
}

// ---- Reports ----

std::vector<std::string> Assets::GetAllAssetPaths() { return SortedKeys(Current().assetToBundles); }

std::string Assets::DumpAssets()
{
    auto& s = Current();
    std::string text;
    text += "Scene:" + (s.m_runningScene ? s.m_runningScene->name : std::string()) + "\n";
    // The count takes in every attached scene, while the lines below leave out unused ones: with
    // three attached and one unused it reads "Additive:3" followed by two names.
    text += "Additive:" + std::to_string(s.m_runningScene ? s.m_runningScene->additives.size() : 0) + "\n";
    if (s.m_runningScene)
        for (const auto& additive : s.m_runningScene->additives)
            if (!additive->IsUnused()) text += "\t" + additive->name + "\n";
    text += "Asset:" + std::to_string(s.assetRequests.size()) + "\n";
    for (const std::string& path : SortedKeys(s.assetRequests)) text += "\t" + path + "\n";
    text += "Bundle:" + std::to_string(s.bundleRequests.size()) + "\n";
    for (const std::string& bundle : SortedKeys(s.bundleRequests)) text += "\t" + bundle + "\n";
    return text;
}

// ---- Read-only views ----

const std::unordered_map<std::string, std::shared_ptr<AssetRequest>>& Assets::AssetRequests() { return Current().assetRequests; }
const std::unordered_map<std::string, std::shared_ptr<BundleRequest>>& Assets::BundleRequests() { return Current().bundleRequests; }
// Like the other views, a reference to the live container of the newest instance, not a snapshot.
// UpdateAssets swaps this list out while stepping it, so a callback sees only what was added
// since.
const std::vector<std::shared_ptr<AssetRequest>>& Assets::LoadingAssets() { return Current().loadingAssets; }
const std::vector<std::shared_ptr<AssetRequest>>& Assets::LoadedAssets() { return Current().loadedAssets; }
const std::deque<std::shared_ptr<BundleRequest>>& Assets::ToloadBundles() { return Current().toloadBundles; }
const std::vector<std::shared_ptr<BundleRequest>>& Assets::LoadingBundles() { return Current().loadingBundles; }
const std::vector<std::shared_ptr<SceneAssetAsyncRequest>>& Assets::LoadingScenes() { return Current().loadingScenes; }
const std::vector<std::shared_ptr<SceneAssetAsyncRequest>>& Assets::SceneRequests() { return Current().sceneRequests; }

}  // namespace Quillborne::Framework::Assets
