// The haptics facility: a global switch, transient haptics with intensity and sharpness, and
// nine numbered presets, each played on a routine host. A recorder of every request.
#pragma once

#include <string>
#include <vector>

namespace Engine {

class Component;

class Haptics {
public:
    Haptics() = delete;

    struct Play {
        bool transient = false;
        int preset = -1;  // presets only
        float intensity = 0;
        float sharpness = 0;
        bool fallbackToVibrate = false;
        bool rumble = false;
        int controllerId = -1;
        const Component* host = nullptr;
        bool felt = false;  // the global switch was on
    };

    static bool hapticsActive();
    static void SetHapticsActive(bool active);
    static void TransientHaptic(float intensity, float sharpness, bool rumble, int controllerId, const Component* host);
    // Presets 0 to 8; another number is refused with std::out_of_range.
    static void PlayPreset(int preset, bool fallbackToVibrate, bool rumble, int controllerId, const Component* host);

    static std::vector<Play> Plays();
    // On, no plays.
    static void Reset();
};

}  // namespace Engine
