// What one World holds in memory for the asset side of the engine: its open bundles and the
// built-in resources it has loaded. Engine-internal; callers use AssetBundle and Resources.
#pragma once

#include "platform/engine/World.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Asset;
class AssetBundle;

class LoadedAssets : public WorldExtension {
public:
    explicit LoadedAssets(World& world);
    // Bundles go with every object loaded from them and resources are destroyed: what callers
    // still hold reads as gone.
    ~LoadedAssets() override;

    // Null without a running world.
    static LoadedAssets* Current();

    void AddBundle(const std::shared_ptr<AssetBundle>& bundle);
    // The open ones, in the order they were opened.
    std::vector<std::shared_ptr<AssetBundle>> OpenBundles() const;

    std::shared_ptr<Asset> FindResource(const std::string& key) const;
    void KeepResource(const std::string& key, std::shared_ptr<Asset> asset);

    // Destroys the asset and drops it from every cache.
    void Unload(Asset& asset);
    // Destroys what only the caches still hold; the number destroyed.
    int UnloadUnused();

private:
    std::vector<std::weak_ptr<AssetBundle>> m_bundles;
    std::map<std::string, std::shared_ptr<Asset>> m_resources;
};

}  // namespace Engine
