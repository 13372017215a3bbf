// The haptics recorder.
#include "platform/device/Haptics.h"

#include <mutex>
#include <stdexcept>

namespace Engine {

namespace {

// Records haptic requests: TransientHaptic and PlayPreset each append an entry to one
// mutex-guarded list, and Plays returns a copy of it. The global switch filters nothing; a request
// made while it is off is still recorded, with the switch's value at that moment in its last
// field.
struct HapticsState {
    std::mutex lock;
    bool active = true;
    std::vector<Haptics::Play> plays;
};

HapticsState& State()
{
    static HapticsState state;
    return state;
}

}  // namespace

bool Haptics::hapticsActive()
{
    std::lock_guard lock(State().lock);
    return State().active;
}

void Haptics::SetHapticsActive(bool active)
{
    std::lock_guard lock(State().lock);
    State().active = active;
}

void Haptics::TransientHaptic(float intensity, float sharpness, bool rumble, int controllerId, const Component* host)
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    // Values follow the field order of Haptics::Play, so reordering that struct breaks this line.
    // The host is kept as a bare pointer, which does not keep the component alive.
    s.plays.push_back({true, -1, intensity, sharpness, false, rumble, controllerId, host, s.active});
}

void Haptics::PlayPreset(int preset, bool fallbackToVibrate, bool rumble, int controllerId, const Component* host)
{
    // Checked before the append, so a refused preset leaves no entry.
    if (preset < 0 || preset > 8) throw std::out_of_range("haptic preset " + std::to_string(preset) + " does not exist");
    auto& s = State();
    std::lock_guard lock(s.lock);
    s.plays.push_back({false, preset, 0, 0, fallbackToVibrate, rumble, controllerId, host, s.active});
}

std::vector<Haptics::Play> Haptics::Plays()
{
    std::lock_guard lock(State().lock);
    return State().plays;
}

void Haptics::Reset()
{
    std::lock_guard lock(State().lock);
    State().active = true;
    State().plays.clear();
}

}  // namespace Engine
