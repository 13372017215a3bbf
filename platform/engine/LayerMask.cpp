// The layer name table.
#include "platform/engine/LayerMask.h"

#include <array>
#include <stdexcept>

namespace Engine {

namespace {

std::array<std::string, LayerMask::LayerCount> DefaultTable()
{
    std::array<std::string, LayerMask::LayerCount> names;
    // Indices not set here, such as 3, stay empty, which marks the layer as unnamed.
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::LayerCount>& Table()
{
    static std::array<std::string, LayerMask::LayerCount> names = DefaultTable();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    // Without this an empty name would match the first unnamed layer, 3 in the default table.
    if (name.empty()) return -1;
    const auto& names = Table();
    // Names need not be unique; the lowest layer with the name wins.
    for (int i = 0; i < LayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    if (layer < 0 || layer >= LayerCount) return {};
    return Table()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    // Unsigned, so that shifting into bit 31 is well defined. "Default" and "UI" give 1 | 32 = 33,
    // while a mask holding layer 31 comes back negative.
    unsigned mask = 0;
    for (std::string_view name : names)
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer < 0 || layer >= LayerCount)
        throw std::out_of_range("Layer index " + std::to_string(layer) + " is outside 0..31.");
    Table()[static_cast<std::size_t>(layer)] = std::move(name);
}

// Replaces the whole table, so names given through SetLayerName are lost.
void LayerMask::Reset() { Table() = DefaultTable(); }

}  // namespace Engine
