// The vibration module's interface: the global haptics switch, a transient haptic and the
// nine presets.
#pragma once

namespace Engine {
class Component;
}

namespace Quillborne::Framework::Vibration {

class IVibrationManager {
public:
    virtual ~IVibrationManager() = default;
    virtual void Init(Engine::Component* routineHost) = 0;
    virtual void Set_TurnOnVibration() = 0;
    virtual void Set_TurnOffVibration() = 0;
    virtual void Tune_Slight(float intensity, float sharpness) = 0;
    virtual void Preset_Selection() = 0;
    virtual void Preset_Success() = 0;
    virtual void Preset_Warning() = 0;
    virtual void Preset_Failure() = 0;
    virtual void Preset_Rigid() = 0;
    virtual void Preset_Soft() = 0;
    virtual void Preset_Light() = 0;
    virtual void Preset_Medium() = 0;
    virtual void Preset_Heavy() = 0;
};

}  // namespace Quillborne::Framework::Vibration
