// The shared, counted stencil copies of materials, per world.
#include "platform/engine/ui/StencilMaterial.h"

#include "platform/engine/World.h"
#include "platform/engine/assets/Material.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

// Hands out stencil copies of materials from a list kept per world. Add looks for an entry with
// the same base and settings and counts it up, or makes a copy and writes the settings into its
// properties; Remove counts down and drops the entry at zero. An entry owns its copy but holds the
// base weakly, so the list does not keep a base alive.
struct Entry {
    std::weak_ptr<Material> base;
    // Only compared, never dereferenced, as the base may be gone by then.
    const Material* baseKey = nullptr;
    StencilSettings settings;
    std::shared_ptr<Material> material;
    int count = 0;
};

class StencilMaterials : public WorldExtension {
public:
    explicit StencilMaterials(World&) {}
    std::vector<Entry> entries;
};

StencilMaterials* Current()
{
    World* world = World::Current();
    return world ? &world->Extension<StencilMaterials>() : nullptr;
}

// Searches by the copy, not the base, so callers must give back the pointer they got from Add.
std::vector<Entry>::iterator FindMade(StencilMaterials& all, const std::shared_ptr<Material>& material)
{
    return std::find_if(all.entries.begin(), all.entries.end(),
                        [&](const Entry& entry) { return entry.material == material; });
}

}  // namespace

std::shared_ptr<Material> StencilMaterial::Add(const std::shared_ptr<Material>& base, const StencilSettings& settings)
{
    StencilMaterials* all = Current();
    if (!base || !all) return nullptr;
    for (Entry& entry : all->entries) {
        // A base freed and another made at its address is a different material.
        if (entry.baseKey != base.get() || entry.base.lock() != base || !(entry.settings == settings)) continue;
        ++entry.count;
        return entry.material;
    }
    // Id 1 with Replace and Always on a base named Icon gives "Stencil Id:1, Op:2, Comp:8 (Icon)".
    // The masks are not in the name, so different copies can share one.
    auto made = Material::CopyOf(*base, "Stencil Id:" + std::to_string(settings.stencilId) + ", Op:" +
                                            std::to_string(static_cast<int>(settings.operation)) + ", Comp:" +
                                            std::to_string(static_cast<int>(settings.comparison)) + " (" + base->name() +
                                            ")");
    made->SetFloat(StencilProperty::Id, static_cast<float>(settings.stencilId));
    made->SetFloat(StencilProperty::Operation, static_cast<float>(settings.operation));
    made->SetFloat(StencilProperty::Comparison, static_cast<float>(settings.comparison));
    made->SetFloat(StencilProperty::ReadMask, static_cast<float>(settings.readMask));
    made->SetFloat(StencilProperty::WriteMask, static_cast<float>(settings.writeMask));
    made->SetFloat(StencilProperty::ColorMask, static_cast<float>(settings.colorWriteMask));
    // The count starts at 1 for the reference returned to this caller.
    all->entries.push_back(Entry{base, base.get(), settings, made, 1});
    return made;
}

void StencilMaterial::Remove(const std::shared_ptr<Material>& material)
{
    StencilMaterials* all = Current();
    if (!material || !all) return;
    auto found = FindMade(*all, material);
    if (found == all->entries.end()) return;
    // Erasing drops only the list's own pointer. A caller still holding the copy keeps it alive,
    // but Count then gives 0 and another Remove does nothing.
    if (--found->count <= 0) all->entries.erase(found);
}

int StencilMaterial::Count(const std::shared_ptr<Material>& material)
{
    StencilMaterials* all = Current();
    if (!material || !all) return 0;
    auto found = FindMade(*all, material);
    return found == all->entries.end() ? 0 : found->count;
}

int StencilMaterial::Live()
{
    StencilMaterials* all = Current();
    // Counts entries, not references: two Adds with the same base and settings make one.
    return all ? static_cast<int>(all->entries.size()) : 0;
}

}  // namespace Engine
