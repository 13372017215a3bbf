// The screen the game draws on: its size in pixels and the safe area clear of cut-outs.
// 1080 by 1920 with no cut-out until set; each new World starts from that again.
#pragma once

#include "platform/engine/Math.h"

namespace Engine {

class Screen {
public:
    Screen() = delete;
    static int width();
    static int height();
    // The whole screen unless a cut-out was set.
    static Rect safeArea();
    // Also resets the safe area to the whole screen, and lays the root canvases of the
    // current world out over the new size. Sizes below 1 pixel are refused (logged).
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);

private:
    friend class World;
    static void Reset();
};

}  // namespace Engine
