// Injected keyboard input: a key "went down this frame" from the moment it is pressed until
// the end of the frame it was pressed in (the player and tests press keys between frames).
#pragma once

namespace Engine {

enum class KeyCode { Escape, Return, Space, Back };

class Input {
public:
    Input() = delete;
    static bool GetKeyDown(KeyCode key);
    static void PressKey(KeyCode key);
    // Called by the frame driver at the end of every frame.
    static void EndFrame();
};

}  // namespace Engine
