// The per-world asset memory.
#include "platform/engine/assets/LoadedAssets.h"

#include "platform/engine/assets/AssetBundle.h"

#include <algorithm>

namespace Engine {

// Remembers what one world has loaded: resources by key, which it keeps alive, and open bundles,
// which it only watches through weak references. Lookups pass over destroyed assets and closed
// bundles. Unloading covers both the resource map and the caches of the open bundles, and the end
// of the world unloads everything.
LoadedAssets::LoadedAssets(World&) {}

LoadedAssets::~LoadedAssets()
{
    // OpenBundles returns a separate list of strong references, so each bundle stays valid during
    // its own Unload.
    for (const auto& bundle : OpenBundles()) bundle->Unload(true);
    for (auto& [key, asset] : m_resources) asset->Destroy();
}

LoadedAssets* LoadedAssets::Current()
{
    World* world = World::Current();
    return world ? &world->Extension<LoadedAssets>() : nullptr;
}

void LoadedAssets::AddBundle(const std::shared_ptr<AssetBundle>& bundle)
{
    // Dead entries are cleared on each add, so the list does not grow as bundles come and go.
    std::erase_if(m_bundles, [](const auto& entry) {
        const auto open = entry.lock();
        return !open || !open->IsAlive();
    });
    m_bundles.push_back(bundle);
}

std::vector<std::shared_ptr<AssetBundle>> LoadedAssets::OpenBundles() const
{
    std::vector<std::shared_ptr<AssetBundle>> open;
    for (const auto& entry : m_bundles)
        if (auto bundle = entry.lock(); bundle && bundle->IsAlive()) open.push_back(std::move(bundle));
    return open;
}

std::shared_ptr<Asset> LoadedAssets::FindResource(const std::string& key) const
{
    auto found = m_resources.find(key);
    // A destroyed asset may still sit in the map. It counts as missing, and KeepResource can then
    // replace it under the same key.
    return found != m_resources.end() && found->second->IsAlive() ? found->second : nullptr;
}

void LoadedAssets::KeepResource(const std::string& key, std::shared_ptr<Asset> asset)
{
    m_resources.insert_or_assign(key, std::move(asset));
}

void LoadedAssets::Unload(Asset& asset)
{
    // First: the caches may hold the last reference.
    asset.Destroy();
    std::erase_if(m_resources, [&](const auto& entry) { return entry.second.get() == &asset; });
    for (const auto& bundle : OpenBundles()) bundle->Forget(asset);
}

int LoadedAssets::UnloadUnused()
{
    int freed = 0;
    for (auto it = m_resources.begin(); it != m_resources.end();) {
        // A count of 1 means only this map holds the asset; one more holder anywhere keeps it
        // loaded. Destroy comes before the erase, which drops that last reference.
        if (it->second.use_count() == 1) {
            it->second->Destroy();
            it = m_resources.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    for (const auto& bundle : OpenBundles()) freed += bundle->UnloadUnused();
    return freed;
}

}  // namespace Engine
