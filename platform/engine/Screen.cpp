// The screen's size and safe area: plain values tests and the player set.
#include "platform/engine/Screen.h"

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"

#include <string>

namespace Engine {

namespace {

// Keeps the screen's values in globals shared by the whole process, starting from these defaults.
// Setters refuse bad sizes, rates and densities by logging an error and leaving the old value in
// place. Only a size change reaches further, laying out the current world's canvases.
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr int kDefaultRefreshRate = 60;
constexpr float kDefaultDpi = 96;

int g_width = kDefaultWidth;
int g_height = kDefaultHeight;
Rect g_safeArea{0, 0, kDefaultWidth, kDefaultHeight};
int g_refreshRate = kDefaultRefreshRate;
float g_dpi = kDefaultDpi;

}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
Rect Screen::safeArea() { return g_safeArea; }

void Screen::SetSize(int width, int height)
{
    if (width < 1 || height < 1) {
        Debug::LogError("The screen size " + std::to_string(width) + " x " + std::to_string(height) +
                        " is refused: both sides must be at least 1 pixel.");
        return;
    }
    g_width = width;
    g_height = height;
    // The casts are needed because brace initialisation rejects narrowing a variable int to float;
    // the constant defaults need none.
    g_safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    // Runs last, so the layout sees the new size and safe area. Without a current world, the
    // values are simply stored.
    if (World* world = World::Current()) Canvas::RefreshAll(*world);
}

// The rectangle is stored as given and lasts until the next SetSize or Reset.
void Screen::SetSafeArea(Rect area) { g_safeArea = area; }

Resolution Screen::currentResolution() { return {g_width, g_height, g_refreshRate}; }

void Screen::SetRefreshRate(int hertz)
{
    if (hertz < 1) {
        Debug::LogError("The refresh rate " + std::to_string(hertz) + " Hz is refused: it must be at least 1 Hz.");
        return;
    }
    g_refreshRate = hertz;
}

float Screen::dpi() { return g_dpi; }

void Screen::SetDpi(float dpi)
{
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(dpi > 0)) {
        Debug::LogError("The screen density " + std::to_string(dpi) + " dpi is refused: it must be above 0.");
        return;
    }
    g_dpi = dpi;
}

void Screen::Reset()
{
    g_refreshRate = kDefaultRefreshRate;
    g_dpi = kDefaultDpi;
    // Assigned directly rather than through SetSize, so a reset lays out no canvas.
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
    g_safeArea = {0, 0, kDefaultWidth, kDefaultHeight};
}

}  // namespace Engine
