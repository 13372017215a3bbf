// Textures from PNG headers.
#include "platform/engine/assets/Texture2D.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace Engine {

namespace {

// Takes a texture's pixel size from the first bytes of a PNG and never looks at the image data
// behind them. FromPng checks the signature, the length, the IHDR chunk and its CRC in that order
// before it reads any field, and the first check that fails sets the error and returns null. The
// offsets are fixed because PNG requires IHDR to be the first chunk. The texture keeps just the
// two numbers, which ReleaseContent sets to zero.
constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kIhdrLength = 13;
// Signature, chunk length and type, the IHDR data and its CRC.
constexpr std::size_t kHeaderBytes = 8 + 8 + kIhdrLength + 4;

// The most significant byte comes first, so 00 00 01 00 gives 256. Without the cast, a byte of
// 0x80 or more would be sign-extended where char is signed and overwrite the higher bits. The
// caller must ensure that four bytes exist from `at`, as the index is not checked.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool ValidDepth(unsigned colourType, unsigned depth)
{
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;  // grey
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;                 // palette
    case 2: case 4: case 6: return depth == 8 || depth == 16;                            // RGB, grey+alpha, RGBA
    default: return false;
    }
}

}  // namespace

Texture2D::Texture2D(std::string name, int width, int height)
    : Asset(std::move(name), AssetType::Texture), m_width(width), m_height(height)
{
}

std::shared_ptr<Texture2D> Texture2D::FromPng(std::string name, std::string_view png, std::string& error)
{
    if (png.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), png.begin(),
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); })) {
        error = "the content is not a PNG file";
        return nullptr;
    }
    // From here on 33 bytes are present, so every fixed offset below is in range; the furthest
    // read is the stored CRC in bytes 29 to 32.
    if (png.size() < kHeaderBytes) {
        error = "the PNG file ends inside its header";
        return nullptr;
    }
    if (BigEndian32(png, 8) != kIhdrLength || png.substr(12, 4) != "IHDR") {
        error = "the PNG file does not begin with an IHDR chunk";
        return nullptr;
    }
    // The CRC covers the chunk type and data.
    const auto* typed = reinterpret_cast<const Bytef*>(png.data() + 12);
    if (crc32(0L, typed, 4 + kIhdrLength) != BigEndian32(png, 12 + 4 + kIhdrLength)) {
        error = "the PNG header fails its CRC";
        return nullptr;
    }
    const std::uint32_t width = BigEndian32(png, 16);
    const std::uint32_t height = BigEndian32(png, 20);
    const auto depth = static_cast<unsigned char>(png[24]);
    const auto colourType = static_cast<unsigned char>(png[25]);
    constexpr auto kLargest = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    // The upper limit of 2147483647 lets both sizes pass through the casts to int below without
    // turning negative.
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) {
        error = "the PNG header gives an invalid size";
        return nullptr;
    }
    // Bytes 26 to 28 are the compression, filter and interlace methods; PNG defines only 0 for the
    // first two and 0 or 1 for the third. The cast matters for the third, since a negative char
    // would pass the test.
    if (!ValidDepth(colourType, depth) || png[26] != 0 || png[27] != 0 || static_cast<unsigned char>(png[28]) > 1) {
        error = "the PNG header gives an invalid pixel format";
        return nullptr;
    }
    return std::make_shared<Texture2D>(std::move(name), static_cast<int>(width), static_cast<int>(height));
}

void Texture2D::ReleaseContent()
{
    m_width = 0;
    m_height = 0;
}

}  // namespace Engine
