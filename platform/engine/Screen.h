// The screen the game draws on: its size in pixels, the safe area clear of cut-outs, its
// refresh rate and density. 1080 by 1920 at 60 Hz and 96 dpi with no cut-out until set; each
// new World starts from that again.
#pragma once

#include "platform/engine/Math.h"

namespace Engine {

// A display mode: the size in pixels and the refresh rate in hertz.
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool operator==(const Resolution&) const = default;
};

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

    // The screen's size with its refresh rate.
    static Resolution currentResolution();
    // Rates below 1 Hz are refused (logged).
    static void SetRefreshRate(int hertz);
    static float dpi();
    // Densities of 0 or less are refused (logged).
    static void SetDpi(float dpi);

private:
    friend class World;
    static void Reset();
};

}  // namespace Engine
