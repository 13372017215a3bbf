// Layers by name: the project's table of the 32 layer names, and masks built from names.
// Each new World starts from the project's table again.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

class LayerMask {
public:
    LayerMask() = delete;
    static constexpr int LayerCount = 32;

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or an index outside 0..31.
    static std::string LayerToName(int layer);
    // The bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names layer `layer` (0..31; another index throws std::out_of_range). An empty name
    // clears it.
    static void SetLayerName(int layer, std::string name);

private:
    friend class World;
    static void Reset();
};

}  // namespace Engine
