// The RGBA picture and its PNG files.
#include "platform/gui/RgbaImage.h"

#include "platform/device/PngCodec.h"
#include "platform/engine/UserDataFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Engine {

namespace {

// The signs are checked before the casts, which would turn a negative size into a huge one. A 2x3
// picture needs 24 bytes; a zero side gives an empty buffer.
std::size_t ByteCount(int width, int height)
{
    if (width < 0 || height < 0) throw std::invalid_argument("picture size must not be negative");
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

RgbaImage::RgbaImage(int width, int height, std::uint32_t rgba)
    : m_width(width), m_height(height), m_pixels(ByteCount(width, height))
{
    Fill(rgba);
}

RgbaImage::RgbaImage(int width, int height, std::vector<std::uint8_t> pixels)
    : m_width(width), m_height(height), m_pixels(std::move(pixels))
{
    // Runs after the move, so the caller's buffer is given up even when this throws. A 4x2 picture
    // must bring exactly 32 bytes.
    if (m_pixels.size() != ByteCount(width, height))
        throw std::invalid_argument("pixel data does not match the picture size");
}

// The bounds check behind At and Set. In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1)
// * 4 = 36.
std::size_t RgbaImage::Offset(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) throw std::out_of_range("pixel outside the picture");
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
}

std::uint32_t RgbaImage::At(int x, int y) const
{
    const std::uint8_t* p = m_pixels.data() + Offset(x, y);
    return PackRgba(p[0], p[1], p[2], p[3]);
}

void RgbaImage::Set(int x, int y, std::uint32_t rgba)
{
    std::uint8_t* p = m_pixels.data() + Offset(x, y);
    // The inverse of PackRgba: shifting puts red first in memory whatever the machine's byte
    // order. 0xff0000ff is stored as ff, 00, 00, ff, an opaque red.
    for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>(rgba >> (8 * c));
}

void RgbaImage::Fill(std::uint32_t rgba)
{
    // Steps by whole pixels, so the buffer's length has to stay a multiple of four; an empty
    // picture is left as it is.
    for (std::size_t at = 0; at < m_pixels.size(); at += 4)
        for (int c = 0; c < 4; ++c) m_pixels[at + c] = static_cast<std::uint8_t>(rgba >> (8 * c));
}

std::vector<std::uint8_t> RgbaImage::EncodePng() const
{
    // The qualifier reaches the free function; unqualified, the name would find this member. Rows
    // are packed without padding, hence a stride of width * 4.
    return Engine::EncodePng(m_pixels.data(), m_width, m_height, static_cast<std::size_t>(m_width) * 4,
                             PngLayout::Rgba);
}

bool RgbaImage::SavePng(const std::filesystem::path& path, std::string& error) const
{
    std::vector<std::uint8_t> png;
    try {
        // Encoding comes before any file is touched, so a picture that cannot be encoded leaves
        // the disk unchanged.
        png = EncodePng();
    } catch (const std::runtime_error& failure) {
        error = failure.what();
        return false;
    }
    // A picture goes where its caller made room: a missing folder is an error, not made here.
    if (std::error_code ignored; !std::filesystem::is_directory(path.parent_path().empty() ? "." : path.parent_path(), ignored)) {
        error = "cannot write " + path.string() + ": its folder does not exist";
        return false;
    }
    if (UserDataFile::WriteAtomically(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &error))
        return true;
    // Puts the path in front of the reason WriteAtomically reported.
    error = path.string() + ": " + error;
    return false;
}

std::optional<RgbaImage> RgbaImage::LoadPng(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    // Reads the whole file into memory, then leaves decoding to the overload for bytes. An empty
    // file yields an empty vector, which goes to the decoder like any other.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    return LoadPng(bytes, error);
}

std::optional<RgbaImage> RgbaImage::LoadPng(std::span<const std::uint8_t> bytes, std::string& error)
{
    std::optional<DecodedPng> decoded = DecodePng(bytes, error);
    if (!decoded) return std::nullopt;
    // The constructor checks the decoded size once more and would throw on a mismatch instead of
    // setting `error`.
    return RgbaImage(decoded->width, decoded->height, std::move(decoded->rgba));
}

}  // namespace Engine
