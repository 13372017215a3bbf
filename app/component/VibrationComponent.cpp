// Haptics through the vibration module, on the boot object as routine host.
#include "app/component/VibrationComponent.h"

#include "app/boot/AppBoot.h"

namespace Quillborne::AppComponent {

using Framework::Vibration::IVibrationManager;

void VibrationComponent::OnCreate()
{
    ModuleComponent::OnCreate();
    // The boot object if there is one, looked up and never made here: making it would start a
    // second boot sequence.
    if (IVibrationManager* haptics = Module()) haptics->Init(AppBoot::Existing());
}

void VibrationComponent::Set_TurnOnVibration() { Forward([](IVibrationManager& m) { m.Set_TurnOnVibration(); }); }
void VibrationComponent::Set_TurnOffVibration() { Forward([](IVibrationManager& m) { m.Set_TurnOffVibration(); }); }
void VibrationComponent::Tune_Slight(float intensity, float sharpness)
{
    Forward([=](IVibrationManager& m) { m.Tune_Slight(intensity, sharpness); });
}
void VibrationComponent::Preset_Selection() { Forward([](IVibrationManager& m) { m.Preset_Selection(); }); }
void VibrationComponent::Preset_Success() { Forward([](IVibrationManager& m) { m.Preset_Success(); }); }
void VibrationComponent::Preset_Warning() { Forward([](IVibrationManager& m) { m.Preset_Warning(); }); }
void VibrationComponent::Preset_Failure() { Forward([](IVibrationManager& m) { m.Preset_Failure(); }); }
void VibrationComponent::Preset_Rigid() { Forward([](IVibrationManager& m) { m.Preset_Rigid(); }); }
void VibrationComponent::Preset_Soft() { Forward([](IVibrationManager& m) { m.Preset_Soft(); }); }
void VibrationComponent::Preset_Light() { Forward([](IVibrationManager& m) { m.Preset_Light(); }); }
void VibrationComponent::Preset_Medium() { Forward([](IVibrationManager& m) { m.Preset_Medium(); }); }
void VibrationComponent::Preset_Heavy() { Forward([](IVibrationManager& m) { m.Preset_Heavy(); }); }

}  // namespace Quillborne::AppComponent
