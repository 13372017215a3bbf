// A 24-bit RGB texture without mipmaps, as a screen capture makes it: pixels read from the
// framebuffer, applied, and encoded as PNG (libpng). The number alive is counted, so a test
// sees that every capture gave its texture back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class RgbTexture {
public:
    // Sizes below 1 are refused with std::invalid_argument.
    RgbTexture(int width, int height);
    RgbTexture(const RgbTexture&) = delete;
    RgbTexture& operator=(const RgbTexture&) = delete;
    ~RgbTexture();

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Rows from the top, three bytes a pixel.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

    // Copies the framebuffer's rectangle (x, y, width, height) to (destX, destY); the part that
    // falls outside the texture is clipped.
    void ReadPixels(int x, int y, int width, int height, int destX, int destY);
    void Apply() { ++m_applied; }
    int appliedCount() const { return m_applied; }

    // The whole texture as an 8-bit RGB PNG with libpng's default settings; throws
    // std::runtime_error with libpng's message when encoding fails.
    std::vector<std::uint8_t> EncodeToPNG() const;

    static int LiveCount();

private:
    int m_width;
    int m_height;
    int m_applied = 0;
    std::vector<std::uint8_t> m_pixels;
};

// RGB rows (top first, `stride` bytes apart) as an 8-bit RGB PNG with libpng's defaults.
std::vector<std::uint8_t> EncodeRgbPng(const std::uint8_t* rgb, int width, int height, std::size_t stride);

}  // namespace Engine
