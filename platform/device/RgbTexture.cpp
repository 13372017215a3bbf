// The capture texture and its PNG encoding through libpng, writing to memory.
#include "platform/device/RgbTexture.h"

#include "platform/device/Framebuffer.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Engine {

namespace {

std::atomic<int> g_live{0};

struct PngSink {
    std::vector<std::uint8_t>* out;
    std::string error;
};

void WriteToSink(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->out->insert(sink->out->end(), data, data + length);
}

void FlushSink(png_structp) {}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    sink->error = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Only plain C state lives in this frame: libpng leaves it by a long jump on an error.
bool WritePng(png_structp png, png_infop info, PngSink* sink, png_bytepp rows, int width, int height)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, sink, WriteToSink, FlushSink);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

RgbTexture::RgbTexture(int width, int height) : m_width(width), m_height(height)
{
    if (width < 1 || height < 1) throw std::invalid_argument("texture size must be at least 1 x 1");
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    ++g_live;
}

RgbTexture::~RgbTexture() { --g_live; }

int RgbTexture::LiveCount() { return g_live.load(); }

void RgbTexture::ReadPixels(int x, int y, int width, int height, int destX, int destY)
{
    // Clip the destination to the texture, moving the source with it.
    if (destX < 0) { x -= destX; width += destX; destX = 0; }
    if (destY < 0) { y -= destY; height += destY; destY = 0; }
    width = std::min(width, m_width - destX);
    height = std::min(height, m_height - destY);
    if (width <= 0 || height <= 0) return;
    Framebuffer::ReadBlock(x, y, width, height, m_pixels.data(), m_width * 3, destX, destY);
}

std::vector<std::uint8_t> RgbTexture::EncodeToPNG() const
{
    return EncodeRgbPng(m_pixels.data(), m_width, m_height, static_cast<std::size_t>(m_width) * 3);
}

std::vector<std::uint8_t> EncodeRgbPng(const std::uint8_t* rgb, int width, int height, std::size_t stride)
{
    std::vector<std::uint8_t> out;
    PngSink sink{&out, {}};
    std::vector<png_bytep> rows(static_cast<std::size_t>(std::max(height, 0)));
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = const_cast<png_bytep>(rgb + row * stride);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
    if (png == nullptr) throw std::runtime_error("png_create_write_struct failed");
    png_infop info = png_create_info_struct(png);
    const bool written = info != nullptr && WritePng(png, info, &sink, rows.data(), width, height);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!written) throw std::runtime_error("PNG encoding failed: " + (sink.error.empty() ? std::string("no memory") : sink.error));
    return out;
}

}  // namespace Engine
