// The base of every load of the asset system: the state of the load, what it produced (an
// engine object, a text or bytes), an error text, and the one-shot completion callbacks.
// Requests are made and owned (shared) by the asset manager; callers hold counted references.
#pragma once

#include "assets/requests/LoadState.h"
#include "assets/requests/Reference.h"
#include "kernel/base/Delegate.h"
#include "platform/engine/Routine.h"
#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/BundleFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::Assets {

class AssetRequest;

// The completion callbacks of one request, run once each in the order they were added. A
// callback added to a request that is already done runs at the manager's next frame pass.
class RequestCompleted {
public:
    using Handler = Delegate<void(AssetRequest&)>;

    RequestCompleted(const RequestCompleted&) = delete;
    RequestCompleted& operator=(const RequestCompleted&) = delete;

    RequestCompleted& operator+=(Handler handler);
    // Takes away the latest addition of that handler.
    RequestCompleted& operator-=(const Handler& handler);
    std::size_t Count() const { return m_handlers.size(); }
    explicit operator bool() const { return !m_handlers.empty(); }
    void Clear() { m_handlers.clear(); }

private:
    friend class AssetRequest;
    explicit RequestCompleted(AssetRequest& owner) : m_owner(owner) {}

    AssetRequest& m_owner;
    std::vector<Handler> m_handlers;
};

class AssetRequest : public Reference, public std::enable_shared_from_this<AssetRequest> {
public:
    AssetRequest();
    ~AssetRequest() override;

    Engine::AssetType assetType = Engine::AssetType::Any;
    // The resolved asset path, a web address, or for bundles the bundle file's path or address.
    std::string url;
    // Empty on success.
    std::string error;
    // Filled only by web requests: a text asset's body, or the raw body of any other type.
    std::string text;
    std::vector<std::uint8_t> bytes;
    // The loaded object; for bundle requests the opened bundle.
    std::shared_ptr<Engine::Asset> asset;
    RequestCompleted completed;

    template <class T>
    std::shared_ptr<T> GetAsset() const
    {
        return std::dynamic_pointer_cast<T>(asset);
    }

    LoadState loadState() const { return m_loadState; }
    // Setting Loaded runs Complete; Loading and Unload run no callback.
    void SetLoadState(LoadState state);
    bool isDone() const { return m_loadState == LoadState::Loaded || m_loadState == LoadState::Unload; }

    // Runs and clears the completion callbacks. Each runs on its own: an exception it throws is
    // logged and the others still run. Callbacks added meanwhile wait for the next pass.
    void Complete();

    // What a frame-stepped routine polls: true while the request is not done.
    virtual bool MoveNext() { return !isDone(); }
    virtual const void* Current() const { return nullptr; }
    virtual void Reset() {}
    // `co_await request->WaitDone();` inside a routine resumes in the first pass after it is done.
    Engine::WaitUntil WaitDone();

    virtual float progress() const { return 1.0f; }
    // Starts the load, or for synchronous kinds performs it.
    virtual void Load();
    // Frees what the request holds.
    virtual void Unload();
    // Advances an asynchronous load: true while it still runs.
    virtual bool Update();
    // Finishes the load at once.
    virtual void LoadImmediate() {}

protected:
    // Ends the request with `problem` as its error; false (nothing changes) when it is empty.
    bool FailWith(std::string problem);

private:
    friend class RequestCompleted;
    friend class Assets;
    void OnCompletedAdded();

    LoadState m_loadState = LoadState::Init;
    // Membership of the manager's lists, so that each is joined once without a search.
    bool m_inLoading = false;
    bool m_inLoaded = false;
    bool m_completionScheduled = false;
};

// The error texts of the asset system.
struct RequestErrors {
    static constexpr const char* FileNotExist = "error! file not exist:";
    static constexpr const char* LoadFromFileFailed = " LoadFromFile failed.";
    static constexpr const char* UnableToLoadAssetBundle = "unable to load assetBundle:{0}";
    static constexpr const char* AssetIsNull = "asset == null";
    static constexpr const char* RequestIsNull = "request == null";
    static constexpr const char* WwwIsNull = "www == null";
    static constexpr const char* WebRequestIsNull = "request = null";
    static constexpr const char* AssetBundleIsNull = "assetBundle = null";
};

}  // namespace Quillborne::Framework::Assets
