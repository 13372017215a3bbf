// PNG encoding and decoding through libpng, in memory. Every libpng error ends in a long jump
// back to a frame that holds only plain C state, so nothing with a destructor is skipped and a
// broken file is an error, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

enum class PngLayout { Rgb, Rgba };

// Rows from the top, `stride` bytes apart, as an 8-bit PNG of `layout` with libpng's default
// settings; throws std::runtime_error with libpng's message when encoding fails.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height, std::size_t stride,
                                    PngLayout layout);

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, four bytes a pixel
};

// Pictures wider or higher than this are refused before any pixel memory is taken.
inline constexpr int kMaxPngSide = 16384;

// Any PNG colour type and depth, as 8-bit RGBA (no alpha channel reads as opaque). None, with
// `error` set, when the bytes are not a whole, sound PNG.
std::optional<DecodedPng> DecodePng(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace Engine
