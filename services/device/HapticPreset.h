// The haptics facility's preset numbers, as the vibration module passes them.
#pragma once

namespace Quillborne::Framework::Vibration {

enum class HapticPreset : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

}  // namespace Quillborne::Framework::Vibration
