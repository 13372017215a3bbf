// The vibration component: the haptics switch, a transient haptic and the nine presets, played
// on the boot object as the haptics facility's routine host.
#pragma once

#include "app/component/ModuleComponent.h"
#include "services/device/IVibrationManager.h"

#include <string_view>

namespace Quillborne::AppComponent {

class VibrationComponent final : public ModuleComponent<VibrationComponent, Framework::Vibration::IVibrationManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Vibration manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;

    void Set_TurnOnVibration();
    void Set_TurnOffVibration();
    void Tune_Slight(float intensity, float sharpness);
    void Preset_Selection();
    void Preset_Success();
    void Preset_Warning();
    void Preset_Failure();
    void Preset_Rigid();
    void Preset_Soft();
    void Preset_Light();
    void Preset_Medium();
    void Preset_Heavy();

protected:
    // Hands the boot object to the module (none when there is no boot object yet).
    void OnCreate() override;
};

}  // namespace Quillborne::AppComponent
