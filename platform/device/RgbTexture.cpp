// The capture texture; its PNG encoding is the shared codec's.
#include "platform/device/RgbTexture.h"

#include "platform/device/Framebuffer.h"
#include "platform/device/PngCodec.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Engine {

namespace {

// Holds RGB pixels copied from Framebuffer and encodes them through EncodePng. ReadPixels clips to
// the texture's own bounds and leaves it to ReadBlock to blacken what lies outside the picture.
// The count of live textures is atomic, so they may be made and destroyed on different threads.
std::atomic<int> g_live{0};

}  // namespace

RgbTexture::RgbTexture(int width, int height) : m_width(width), m_height(height)
{
    if (width < 1 || height < 1) throw std::invalid_argument("texture size must be at least 1 x 1");
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    // Counted last: when the constructor throws, the destructor does not run to take the count
    // back.
    ++g_live;
}

RgbTexture::~RgbTexture() { --g_live; }

int RgbTexture::LiveCount() { return g_live.load(); }

void RgbTexture::ReadPixels(int x, int y, int width, int height, int destX, int destY)
{
    // Clip the destination to the texture, moving the source with it.
    if (destX < 0) { x -= destX; width += destX; destX = 0; }
    // For destY = -3, y = 10 and height = 8 this gives y = 13, height = 5 and destY = 0; destY is
    // zeroed last because the other two need its old value.
    if (destY < 0) { y -= destY; height += destY; destY = 0; }
    width = std::min(width, m_width - destX);
    height = std::min(height, m_height - destY);
    // ReadBlock would turn a negative width into a huge byte count.
    if (width <= 0 || height <= 0) return;
    Framebuffer::ReadBlock(x, y, width, height, m_pixels.data(), m_width * 3, destX, destY);
}

std::vector<std::uint8_t> RgbTexture::EncodeToPNG() const
{
    return EncodeRgbPng(m_pixels.data(), m_width, m_height, static_cast<std::size_t>(m_width) * 3);
}

std::vector<std::uint8_t> EncodeRgbPng(const std::uint8_t* rgb, int width, int height, std::size_t stride)
{
    return EncodePng(rgb, width, height, stride, PngLayout::Rgb);
}

}  // namespace Engine
