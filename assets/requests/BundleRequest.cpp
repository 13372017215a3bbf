// Bundle opens: from a file at once, from a file over frames, and from a web download.
#include "assets/requests/BundleRequest.h"

#include "assets/manager/Assets.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Debug.h"
#include "platform/net/DownloadHandler.h"
#include "platform/net/WebRequest.h"

namespace Quillborne::Framework::Assets {

namespace {

// Opens asset bundles at once, over frames or from a downloaded body, and gives loads from bundles
// shared helpers that open, check and measure a bundle with its dependencies. Load does or starts
// the open, and Update carries the two slower kinds on until their state is Loaded. A failed open
// ends in that same state with error set, so waiting code must read the error as well as the
// state. The helpers take the main bundle apart from its dependencies, and the main one may be
// null.
std::string UnableToLoad(const std::string& url) { return Framework::Utility::Text::Format(RequestErrors::UnableToLoadAssetBundle, url); }

}  // namespace

// ---- BundleRequest ----

BundleRequest::BundleRequest() { assetType = Engine::AssetType::AssetBundle; }

BundleRequest::~BundleRequest() = default;

std::shared_ptr<Engine::AssetBundle> BundleRequest::assetBundle() const
{
    return std::dynamic_pointer_cast<Engine::AssetBundle>(asset);
}

std::string BundleRequest::OpenProblem() const
{
    if (!error.empty()) return error;
    auto bundle = assetBundle();
    // A request that is still opening counts as a problem too, so code that polls has to test
    // isDone first, as PollBundles does. IsAlive catches a bundle that was unloaded while the
    // request still points to it.
    if (!isDone() || bundle == nullptr || !bundle->IsAlive()) return UnableToLoad(url);
    return {};
}

void BundleRequest::Release()
{
    AssetRequest::Release();
    if (!IsUnused() || m_unusedListed) return;
    // The lock yields null when no shared pointer owns the request, as during its destruction; the
    // manager is then not told.
    if (auto self = weak_from_this().lock()) Assets::OnBundleUnused(std::static_pointer_cast<BundleRequest>(self));
}

void BundleRequest::Load()
{
    asset = Engine::AssetBundle::LoadFromFile(url);
    if (asset == nullptr) error = url + RequestErrors::LoadFromFileFailed;
    SetLoadState(LoadState::Loaded);
}

void BundleRequest::UnloadBundle()
{
    if (auto bundle = assetBundle()) bundle->Unload(true);
    // Dropping the pointer makes assetBundle() read null from here on, so a second unload finds
    // nothing to close.
    asset.reset();
    SetLoadState(LoadState::Unload);
}

void BundleRequest::Unload() { UnloadBundle(); }

// ---- BundleAsyncRequest ----

BundleAsyncRequest::BundleAsyncRequest() = default;

BundleAsyncRequest::~BundleAsyncRequest() = default;

float BundleAsyncRequest::progress() const
{
    if (isDone()) return 1;
    if (loadState() == LoadState::Init) return 0;
    // Past Init, a request without an operation has nothing left to wait for and reads as
    // complete.
    return m_operation ? m_operation->progress() : 1;
}

void BundleAsyncRequest::Load()
{
    // LoadImmediate calls Load whether or not an open is running; this guard keeps it from
    // starting a second one.
    if (m_operation || isDone()) return;
    m_operation = Engine::AssetBundle::LoadFromFileAsync(url);
    if (m_operation) {
        SetLoadState(LoadState::Loading);
        return;
    }
    // Ended with the error rather than left waiting, so that the requests that wait on this
    // bundle finish too.
    error = url + RequestErrors::LoadFromFileFailed;
    SetLoadState(LoadState::Loaded);
}

bool BundleAsyncRequest::Update()
{
    if (isDone()) {
        Complete();
        return false;
    }
    if (loadState() != LoadState::Loading || !m_operation || !m_operation->isDone()) return true;
    asset = m_operation->bundle();
    if (asset == nullptr) error = UnableToLoad(url);
    SetLoadState(LoadState::Loaded);
    return false;
}

void BundleAsyncRequest::LoadImmediate()
{
    if (isDone()) return;
    Load();
    // Load may have ended with an error because no operation could be started. Without this second
    // test the next line would go through a null m_operation.
    if (isDone()) return;
    asset = m_operation->bundle();
    if (asset != nullptr) Engine::Debug::LogWarning("LoadImmediate:" + asset->name());
    else error = UnableToLoad(url);
    SetLoadState(LoadState::Loaded);
}

void BundleAsyncRequest::Unload()
{
    SetLoadState(LoadState::Unload);
    m_operation.reset();
    UnloadBundle();
}

// ---- WebBundleRequest ----

WebBundleRequest::WebBundleRequest() = default;

WebBundleRequest::~WebBundleRequest() = default;

float WebBundleRequest::progress() const
{
    if (isDone()) return 1;
    if (loadState() == LoadState::Init) return 0;
    return m_request ? m_request->downloadProgress() : 1;
}

void WebBundleRequest::Load()
{
    if (m_request || isDone()) return;
    m_request = Engine::WebRequest::Get(url);
    // The handler is set before sending, and Update casts it back to this very type, so the two
    // must change together.
    m_request->SetDownloadHandler(std::make_unique<Engine::DownloadHandlerBuffer>());
    m_request->SendWebRequest();
    SetLoadState(LoadState::Loading);
}

bool WebBundleRequest::Update()
{
    if (isDone()) {
        Complete();
        return false;
    }
    if (loadState() != LoadState::Loading) return true;
    if (!m_request) {
        error = RequestErrors::WebRequestIsNull;
    } else {
        if (!m_request->isDone()) return true;
        if (!m_request->error().empty()) {
            error = m_request->error();
        } else {
            auto* buffer = static_cast<Engine::DownloadHandlerBuffer*>(m_request->downloadHandler());
            auto body = buffer->data();
            // The body is copied into a string for the open, and the bundle gets the request's
            // cache key as its name, not the address.
            asset = Engine::AssetBundle::LoadFromMemory(std::string(body.begin(), body.end()), name);
            if (asset == nullptr) error = RequestErrors::AssetBundleIsNull;
        }
        // The request owns the buffer that the body was read from, so it may go only after the
        // bundle has been opened.
        m_request.reset();
    }
    SetLoadState(LoadState::Loaded);
    return false;
}

void WebBundleRequest::Unload()
{
    if (m_request) m_request->Abort();
    m_request.reset();
    SetLoadState(LoadState::Unload);
    UnloadBundle();
}

// ---- A bundle with the bundles it depends on ----

BundleRequests LoadChildBundles(std::string_view bundleName, bool async)
{
    BundleRequests children;
    // A dependency for which the manager returns no request is left out, so the result can be
    // shorter than the list of children.
    for (const std::string& child : Assets::GetChildren(bundleName))
        if (auto request = async ? Assets::LoadBundleAsync(child) : Assets::LoadBundle(child))
            children.push_back(std::move(request));
    return children;
}

std::string BundlesProblem(const BundleRequest* bundle, const BundleRequests& children, std::string_view bundleName)
{
    if (bundle == nullptr) return Framework::Utility::Text::Format(RequestErrors::UnableToLoadAssetBundle, bundleName);
    if (std::string problem = bundle->OpenProblem(); !problem.empty()) return problem;
    // Dependencies still opening are passed over here; only finished ones can report an error.
    for (const auto& child : children)
        if (child->isDone() && !child->error.empty()) return child->error;
    return {};
}

float BundlesLoadProgress(const AssetRequest& request, const BundleRequest* bundle, const BundleRequests& children,
                          const Engine::FrameOperation* operation)
{
    if (request.isDone()) return 1;
    if (request.loadState() == LoadState::Init) return 0;
    // With the operation halfway the result is 0.3 + 0.7 * 0.5 = 0.65.
    if (operation != nullptr) return 0.3f + 0.7f * operation->progress();
    if (bundle == nullptr) return 1;
    float sum = bundle->progress();
    for (const auto& child : children) sum += child->progress();
    // The main bundle counts as one more share beside its dependencies. With it at 1 and two
    // dependencies at 0.5 and 0, the result is 0.3 * 1.5 / 3 = 0.15.
    return 0.3f * sum / static_cast<float>(children.size() + 1);
}

BundlesState PollBundles(const BundleRequest* bundle, const BundleRequests& children, std::string& problem)
{
    if (bundle == nullptr) {
        problem = RequestErrors::RequestIsNull;
        return BundlesState::Failed;
    }
    if (!bundle->isDone()) return BundlesState::Opening;
    // A main bundle that failed ends the wait at once, without waiting for its dependencies.
    if (problem = bundle->OpenProblem(); !problem.empty()) return BundlesState::Failed;
    for (const auto& child : children) {
        // Dependencies are checked in list order, so a failed one is reported only when those
        // before it have finished.
        if (!child->isDone()) return BundlesState::Opening;
        if (!child->error.empty()) {
            problem = child->error;
            return BundlesState::Failed;
        }
    }
    return BundlesState::Ready;
}

}  // namespace Quillborne::Framework::Assets

