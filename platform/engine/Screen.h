// The screen the game draws on: its size in pixels and the safe area clear of cut-outs.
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
    // Also resets the safe area to the whole screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
};

}  // namespace Engine
