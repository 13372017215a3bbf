// A picture in 8-bit RGBA, rows from the top: what the software rasteriser draws into and what
// a texture it samples holds. Saved and loaded as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A colour packed as DrawVertex packs it: red in the lowest byte, alpha in the highest.
constexpr std::uint32_t PackRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(a) << 24;
}

class RgbaImage {
public:
    RgbaImage() = default;
    // Every pixel `rgba`; negative sizes throw std::invalid_argument.
    RgbaImage(int width, int height, std::uint32_t rgba = 0);
    // Takes the pixels as they are; throws std::invalid_argument unless there are width x height x 4.
    RgbaImage(int width, int height, std::vector<std::uint8_t> pixels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    std::vector<std::uint8_t>& pixels() { return m_pixels; }

    // Packed as PackRgba; a point outside throws std::out_of_range.
    std::uint32_t At(int x, int y) const;
    void Set(int x, int y, std::uint32_t rgba);
    void Fill(std::uint32_t rgba);

    // Throws std::runtime_error when libpng cannot encode it (an empty picture among others).
    std::vector<std::uint8_t> EncodePng() const;
    // Writes beside `path` first and renames over it, so a failed save leaves an earlier file
    // whole. False, with `error` set, on failure.
    bool SavePng(const std::filesystem::path& path, std::string& error) const;

    // None, with `error` set, when the file cannot be read or is not a sound PNG.
    static std::optional<RgbaImage> LoadPng(const std::filesystem::path& path, std::string& error);
    static std::optional<RgbaImage> LoadPng(std::span<const std::uint8_t> bytes, std::string& error);

    bool operator==(const RgbaImage&) const = default;

private:
    std::size_t Offset(int x, int y) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace Engine
