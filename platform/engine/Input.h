// Injected keyboard input: a key "went down this frame" from the moment it is pressed until
// the end of the frame it was pressed for: a key pressed between frames is down in the next
// frame, one pressed during a frame is down for the rest of it and all of the next.
#pragma once

#include "platform/engine/Math.h"

namespace Engine {

enum class KeyCode { Escape, Return, Space, Back };

class Input {
public:
    Input() = delete;
    static bool GetKeyDown(KeyCode key);
    static void PressKey(KeyCode key);
    // Called by the frame driver at the end of every frame.
    static void EndFrame();

    // Where the pointer was last seen, in screen pixels (the event system notes every pointer
    // event it is given).
    static Vector2 pointerPosition();
    static void SetPointerPosition(Vector2 position);

private:
    friend class World;
    static void Reset();
};

}  // namespace Engine
