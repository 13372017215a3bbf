// The vibration module: the haptics facility's global switch, a transient haptic and the
// presets, each played on the routine host given to Init (game-controller rumble on, the
// default controller, no fallback to a plain vibration).
#pragma once

#include "kernel/module/QuillborneFrameworkModule.h"
#include "platform/engine/ObjectHandle.h"
#include "services/device/HapticPreset.h"
#include "services/device/IVibrationManager.h"

namespace Quillborne::Framework::Vibration {

class VibrationManager final : public QuillborneFrameworkModule, public IVibrationManager {
public:
    // The facility's number for "the default controller".
    static constexpr int DefaultControllerId = -1;

    int Priority() const override { return 9; }
    void Update(float, float) override {}
    void Shutdown() override {}

    void Init(Engine::Component* routineHost) override;
    void Set_TurnOnVibration() override;
    void Set_TurnOffVibration() override;
    // Intensity and sharpness pass unchanged.
    void Tune_Slight(float intensity, float sharpness) override;
    void Preset_Selection() override { Play(HapticPreset::Selection); }
    void Preset_Success() override { Play(HapticPreset::Success); }
    void Preset_Warning() override { Play(HapticPreset::Warning); }
    void Preset_Failure() override { Play(HapticPreset::Failure); }
    void Preset_Rigid() override { Play(HapticPreset::RigidImpact); }
    void Preset_Soft() override { Play(HapticPreset::SoftImpact); }
    void Preset_Light() override { Play(HapticPreset::LightImpact); }
    void Preset_Medium() override { Play(HapticPreset::MediumImpact); }
    void Preset_Heavy() override { Play(HapticPreset::HeavyImpact); }

    // Null before Init and once the host has been destroyed.
    Engine::Component* routineHost() const { return m_routineHost.Get(); }

private:
    void Play(HapticPreset preset);

    Engine::ObjectHandle<Engine::Component> m_routineHost;
};

}  // namespace Quillborne::Framework::Vibration
