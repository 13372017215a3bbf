// Haptics through the facility; a destroyed host is passed as none, never as a dangling one.
#include "services/device/VibrationManager.h"

#include "platform/device/Haptics.h"
#include "platform/engine/Component.h"

namespace Quillborne::Framework::Vibration {

void VibrationManager::Init(Engine::Component* routineHost)
{
    m_routineHost = Engine::ObjectHandle<Engine::Component>(routineHost);
}

void VibrationManager::Set_TurnOnVibration() { Engine::Haptics::SetHapticsActive(true); }

void VibrationManager::Set_TurnOffVibration() { Engine::Haptics::SetHapticsActive(false); }

void VibrationManager::Tune_Slight(float intensity, float sharpness)
{
    Engine::Haptics::TransientHaptic(intensity, sharpness, true, DefaultControllerId, routineHost());
}

void VibrationManager::Play(HapticPreset preset)
{
    Engine::Haptics::PlayPreset(static_cast<int>(preset), false, true, DefaultControllerId, routineHost());
}

}  // namespace Quillborne::Framework::Vibration
