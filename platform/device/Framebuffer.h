// What the screen shows: a 24-bit RGB picture a test paints, read back by screen captures.
// Process-wide; empty (reads black) until painted.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

struct Rgb24 {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb24&) const = default;
};

class Framebuffer {
public:
    Framebuffer() = delete;

    // Rows from the top, three bytes a pixel; sizes below 0 or a short buffer are refused (false).
    static bool Set(int width, int height, std::vector<std::uint8_t> rgb);
    // Paints every pixel from `pixel(x, y)`.
    static void Paint(int width, int height, const std::function<Rgb24(int x, int y)>& pixel);
    static int width();
    static int height();
    // Black outside the painted area.
    static Rgb24 Read(int x, int y);
    // Copies a `width` × `height` block from (x, y) into `out` (rows of `outStride` bytes) at
    // (outX, outY); pixels outside the painted area come out black.
    static void ReadBlock(int x, int y, int width, int height, std::uint8_t* out, int outStride, int outX, int outY);
    static void Reset();
};

}  // namespace Engine
