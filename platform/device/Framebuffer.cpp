// The painted picture, guarded: a capture may run while a test paints from another thread.
#include "platform/device/Framebuffer.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Engine {

namespace {

// Holds one process-wide RGB picture behind a mutex and serves single pixels or clipped blocks
// from it. Paint builds a whole buffer on its own and hands it to Set, which replaces size and
// bytes under one lock, so a block read sees either the old picture or the new one.
struct FramebufferState {
    std::mutex lock;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

FramebufferState& State()
{
    static FramebufferState state;
    return state;
}

}  // namespace

bool Framebuffer::Set(int width, int height, std::vector<std::uint8_t> rgb)
{
    if (width < 0 || height < 0) return false;
    // Read and ReadBlock index the bytes from width and height alone, so this check keeps them in
    // range. A 2 x 2 picture needs 12 bytes; a longer buffer is accepted and its tail is not read.
    if (rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) return false;
    auto& s = State();
    std::lock_guard lock(s.lock);
    s.width = width;
    s.height = height;
    s.rgb = std::move(rgb);
    return true;
}

void Framebuffer::Paint(int width, int height, const std::function<Rgb24(int x, int y)>& pixel)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Runs before Set takes the lock, so the callback may call Read, and it gets the
            // previous picture.
            const Rgb24 p = pixel(x, y);
            rgb[at++] = p.r;
            rgb[at++] = p.g;
            rgb[at++] = p.b;
        }
    (void)Set(width, height, std::move(rgb));
}

int Framebuffer::width()
{
    std::lock_guard lock(State().lock);
    return State().width;
}

int Framebuffer::height()
{
    std::lock_guard lock(State().lock);
    return State().height;
}

Rgb24 Framebuffer::Read(int x, int y)
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return {};
    // Pixel (1, 2) of a picture 4 wide starts at byte (2 * 4 + 1) * 3 = 27.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)) * 3;
    return {s.rgb[at], s.rgb[at + 1], s.rgb[at + 2]};
}

void Framebuffer::ReadBlock(int x, int y, int width, int height, std::uint8_t* out, int outStride, int outX, int outY)
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    // The caller guarantees that the block fits in out and that width, outX and outY are not
    // negative.
    for (int row = 0; row < height; ++row) {
        std::uint8_t* line = out + static_cast<std::size_t>(outY + row) * static_cast<std::size_t>(outStride) +
                             static_cast<std::size_t>(outX) * 3;
        const int sy = y + row;
        // Blackening the whole row first means skipped rows and clipped sides need no fill of
        // their own.
        std::memset(line, 0, static_cast<std::size_t>(width) * 3);
        if (sy < 0 || sy >= s.height) continue;
        const int from = std::max(x, 0);
        // With x = -2, width = 5 and a picture 10 wide, from is 0 and to is 3: three pixels are
        // copied two pixels into the line, and the first two stay black.
        const int to = std::min(x + width, s.width);
        if (from >= to) continue;
        std::memcpy(line + static_cast<std::size_t>(from - x) * 3,
                    s.rgb.data() + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(from)) * 3,
                    static_cast<std::size_t>(to - from) * 3);
    }
}

void Framebuffer::Reset()
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    s.width = 0;
    s.height = 0;
    s.rgb.clear();
    s.rgb.shrink_to_fit();
}

}  // namespace Engine
