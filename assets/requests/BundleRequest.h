// Requests that open one asset bundle: synchronously from a file, over frames from a file, or
// downloaded from a web address. A bundle request that falls unused tells the manager, which
// unloads it in the same frame's bundle pass once it is done.
#pragma once

#include "assets/requests/AssetRequest.h"
#include "platform/engine/assets/AssetBundle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class WebRequest;
}

namespace Quillborne::Framework::Assets {

class BundleRequest : public AssetRequest {
public:
    BundleRequest();
    ~BundleRequest() override;

    // The asset field read as a bundle; null until opened and after unloading.
    std::shared_ptr<Engine::AssetBundle> assetBundle() const;
    // Why the bundle is not open for the requests that wait on it (its own error first), or
    // empty when it is.
    std::string OpenProblem() const;

    void Release() override;
    void Load() override;
    // Unloads an open bundle together with every object loaded from it.
    void Unload() override;

protected:
    void UnloadBundle();

private:
    friend class Assets;
    // Set while the manager's unused list holds the request, so that it is listed once.
    bool m_unusedListed = false;
};

// Opens the file over frames; LoadImmediate finishes the open at once.
class BundleAsyncRequest : public BundleRequest {
public:
    BundleAsyncRequest();
    ~BundleAsyncRequest() override;

    float progress() const override;
    void Load() override;
    bool Update() override;
    void LoadImmediate() override;
    void Unload() override;

private:
    std::shared_ptr<Engine::BundleOpenOperation> m_operation;
};

// Downloads the bundle into memory and opens it from there.
class WebBundleRequest : public BundleRequest {
public:
    WebBundleRequest();
    ~WebBundleRequest() override;

    float progress() const override;
    void Load() override;
    bool Update() override;
    void Unload() override;

private:
    std::unique_ptr<Engine::WebRequest> m_request;
};

// ---- A bundle with the bundles it depends on ----
// What asset and scene loads from a bundle share.

using BundleRequests = std::vector<std::shared_ptr<BundleRequest>>;

// Opens the bundle's dependencies, each retained once for the caller.
BundleRequests LoadChildBundles(std::string_view bundleName, bool async);

// Why the bundle or one of its finished dependencies cannot be used, or empty.
std::string BundlesProblem(const BundleRequest* bundle, const BundleRequests& children, std::string_view bundleName);

// The progress of a load from a bundle: the bundles fill the first 30 %, the load from them
// (its operation, once started) the remaining 70 %. `request` is the loading request.
float BundlesLoadProgress(const AssetRequest& request, const BundleRequest* bundle, const BundleRequests& children,
                          const Engine::FrameOperation* operation);

enum class BundlesState { Opening, Ready, Failed };
// Over frames: still opening, all open, or failed with `problem` set.
BundlesState PollBundles(const BundleRequest* bundle, const BundleRequests& children, std::string& problem);

}  // namespace Quillborne::Framework::Assets
