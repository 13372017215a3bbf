// Loads of one asset held in a bundle: the request opens (and counts a reference on) the bundle
// and the bundles it depends on, then loads the asset from it, at once or over frames.
#pragma once

#include "assets/requests/AssetRequest.h"
#include "assets/requests/BundleRequest.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::Assets {

class BundleAssetRequest : public AssetRequest {
public:
    explicit BundleAssetRequest(std::string bundleName);
    ~BundleAssetRequest() override;

    std::string assetBundleName;
    std::shared_ptr<BundleRequest> bundle;
    // The bundles it depends on.
    std::vector<std::shared_ptr<BundleRequest>> children;

    // A bundle that did not open, or an asset the bundle does not hold, ends the load with an
    // error instead of an empty success.
    void Load() override;
    // Gives the bundle references back; the bundle pass unloads what nobody uses any more.
    void Unload() override;

protected:
    // The first error among the bundle and its dependencies, or empty when all are open. A
    // dependency still on its way is not an error: the request holds it until it opens.
    std::string BundleProblem() const;
    // Loads the asset from the open main bundle; sets the error when there is none.
    void TakeAssetFromBundle();
    void ReleaseBundles();
};

class BundleAssetAsyncRequest : public BundleAssetRequest {
public:
    explicit BundleAssetAsyncRequest(std::string bundleName);
    ~BundleAssetAsyncRequest() override;

    // The bundles fill the first 30 %, the asset load the remaining 70 %.
    float progress() const override;
    void Load() override;
    bool Update() override;
    void LoadImmediate() override;
    void Unload() override;

private:
    std::shared_ptr<Engine::BundleLoadOperation> m_operation;
};

}  // namespace Quillborne::Framework::Assets
