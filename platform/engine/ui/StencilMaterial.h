// Stencil materials: a graphic under a mask draws with a copy of its material that carries
// stencil settings. Copies are shared per base material and settings and counted: Add hands
// out one reference, Remove gives it back, and the last Remove lets the copy go.
#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

class Material;

enum class CompareFunction : int { Disabled = 0, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOp : int { Keep = 0, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert, IncrementWrap, DecrementWrap };
enum ColorWriteMask : int { Alpha = 1, Blue = 2, Green = 4, Red = 8, All = 15 };

// The material properties that hold the stencil settings (floats).
struct StencilProperty {
    static constexpr const char* Id = "StencilId";
    static constexpr const char* Operation = "StencilOp";
    static constexpr const char* Comparison = "StencilComp";
    static constexpr const char* ReadMask = "StencilReadMask";
    static constexpr const char* WriteMask = "StencilWriteMask";
    static constexpr const char* ColorMask = "ColorMask";
};

struct StencilSettings {
    int stencilId = 0;
    StencilOp operation = StencilOp::Keep;
    CompareFunction comparison = CompareFunction::Always;
    int colorWriteMask = ColorWriteMask::All;
    int readMask = 255;
    int writeMask = 255;
    bool operator==(const StencilSettings&) const = default;
};

class StencilMaterial {
public:
    StencilMaterial() = delete;

    // The shared stencil copy of `base` with those settings, one more reference counted; null
    // for a null base or without a world.
    static std::shared_ptr<Material> Add(const std::shared_ptr<Material>& base, const StencilSettings& settings);
    // Gives back one reference of a material from Add; others are ignored.
    static void Remove(const std::shared_ptr<Material>& material);
    // The references Add handed out for that material and not yet given back.
    static int Count(const std::shared_ptr<Material>& material);
    // The stencil copies alive in the current world.
    static int Live();
};

}  // namespace Engine
