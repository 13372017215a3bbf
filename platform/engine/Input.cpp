// Injected keys: each press is remembered with the frame it is for, and the end of that
// frame forgets it.
#include "platform/engine/Input.h"

#include "platform/engine/Time.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

struct Press {
    KeyCode key;
    int frame;  // the frame the press is for
};

std::vector<Press> g_presses;
Vector2 g_pointer;

}  // namespace

bool Input::GetKeyDown(KeyCode key)
{
    return std::any_of(g_presses.begin(), g_presses.end(), [key](const Press& press) { return press.key == key; });
}

void Input::PressKey(KeyCode key)
{
    // The frame count is that of the frame under way, or of the last one between frames:
    // either way the press is for the next one.
    g_presses.push_back({key, Time::frameCount() + 1});
}

void Input::EndFrame()
{
    const int ended = Time::frameCount();
    std::erase_if(g_presses, [ended](const Press& press) { return press.frame <= ended; });
}

Vector2 Input::pointerPosition() { return g_pointer; }

void Input::SetPointerPosition(Vector2 position) { g_pointer = position; }

void Input::Reset()
{
    g_presses.clear();
    g_pointer = {};
}

}  // namespace Engine
