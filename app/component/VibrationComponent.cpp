// Haptics through the vibration module, on the boot object as routine host.
#include "app/component/VibrationComponent.h"

#include "app/boot/AppBoot.h"
#include "platform/engine/World.h"

namespace Quillborne::AppComponent {

using Framework::Vibration::IVibrationManager;

namespace {

// The boot object if there is one. Never made here: the boot object makes this component, and
// making a boot object from a lookup would start a second boot sequence.
Engine::Component* BootObject()
{
    Engine::World* world = Engine::World::Current();
    return world == nullptr ? nullptr : world->FindObjectOfType<AppBoot>();
}

}  // namespace

void VibrationComponent::OnCreate()
{
    ModuleComponent::OnCreate();
    if (IVibrationManager* haptics = Module()) haptics->Init(BootObject());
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
