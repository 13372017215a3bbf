// Bundle asset loads, synchronous and over frames.
#include "assets/requests/BundleAssetRequest.h"

#include "assets/manager/Assets.h"
#include "kernel/utility/Text.h"

namespace Quillborne::Framework::Assets {

// ---- BundleAssetRequest ----

BundleAssetRequest::BundleAssetRequest(std::string bundleName) : assetBundleName(std::move(bundleName)) {}

BundleAssetRequest::~BundleAssetRequest() = default;

void BundleAssetRequest::Load()
{
    // Every path below ends in Loaded, failures included, so the completion callbacks run either
    // way and must look at the error text.
    bundle = Assets::LoadBundle(assetBundleName);
    children = LoadChildBundles(assetBundleName, false);
    error = BundleProblem();
    if (error.empty()) TakeAssetFromBundle();
    SetLoadState(LoadState::Loaded);
}

std::string BundleAssetRequest::BundleProblem() const { return BundlesProblem(bundle.get(), children, assetBundleName); }

void BundleAssetRequest::TakeAssetFromBundle()
{
    // A missing request, a bundle that is not open and an asset not found all end as a null asset
    // with the same error text.
    auto opened = bundle ? bundle->assetBundle() : nullptr;
    asset = opened ? opened->LoadAsset(url, assetType) : nullptr;
    if (asset == nullptr) error = RequestErrors::AssetIsNull;
}

void BundleAssetRequest::ReleaseBundles()
{
    if (bundle) {
        // Each reference is moved to a local before its Release, so a second call finds nothing
        // and no reference is given back twice.
        auto held = std::move(bundle);
        bundle.reset();
        held->Release();
    }
    auto held = std::move(children);
    children.clear();
    for (const auto& child : held) child->Release();
}

void BundleAssetRequest::Unload()
{
    // The base Unload is not called: this one gives back the bundle references and merely drops
    // its own hold on the asset.
    ReleaseBundles();
    SetLoadState(LoadState::Unload);
    asset.reset();
}

// ---- BundleAssetAsyncRequest ----

BundleAssetAsyncRequest::BundleAssetAsyncRequest(std::string bundleName) : BundleAssetRequest(std::move(bundleName)) {}

BundleAssetAsyncRequest::~BundleAssetAsyncRequest() = default;

float BundleAssetAsyncRequest::progress() const { return BundlesLoadProgress(*this, bundle.get(), children, m_operation.get()); }

void BundleAssetAsyncRequest::Load()
{
    bundle = Assets::LoadBundleAsync(assetBundleName);
    children = LoadChildBundles(assetBundleName, true);
    SetLoadState(LoadState::Loading);
}

bool BundleAssetAsyncRequest::Update()
{
    if (isDone()) {
        // Runs callbacks that were added after the load had finished; false then ends the
        // stepping.
        Complete();
        return false;
    }
    if (loadState() == LoadState::Init) return true;

    // An operation exists only once the bundles were ready, so from here on they are not polled
    // again.
    if (m_operation) {
        if (!m_operation->isDone()) return true;
        asset = m_operation->asset();
        if (asset == nullptr) error = RequestErrors::AssetIsNull;
        SetLoadState(LoadState::Loaded);
        return false;
    }

    std::string problem;
    switch (PollBundles(bundle.get(), children, problem)) {
    case BundlesState::Opening: return true;
    // FailWith gives true for a non-empty problem, so the negation reports that the load no longer
    // runs.
    case BundlesState::Failed: return !FailWith(std::move(problem));
    case BundlesState::Ready: break;
    }

    // This only starts the asset load; its result is taken by a later Update or by LoadImmediate.
    m_operation = bundle->assetBundle()->LoadAssetAsync(url, assetType);
    if (m_operation == nullptr) return !FailWith(RequestErrors::RequestIsNull);
    return true;
}

void BundleAssetAsyncRequest::LoadImmediate()
{
    if (isDone()) return;
    if (bundle) bundle->LoadImmediate();
    for (const auto& child : children) child->LoadImmediate();
    error = BundleProblem();
    if (error.empty()) {
        if (m_operation) {
            // Reading the result of a running load finishes it at once.
            asset = m_operation->asset();
            if (asset == nullptr) error = RequestErrors::AssetIsNull;
        } else {
            TakeAssetFromBundle();
        }
    }
    SetLoadState(LoadState::Loaded);
}

void BundleAssetAsyncRequest::Unload()
{
    SetLoadState(LoadState::Unload);
    // The operation goes before the base call releases the bundles it loads from.
    m_operation.reset();
    BundleAssetRequest::Unload();
}

}  // namespace Quillborne::Framework::Assets
