// libpng driven from memory both ways; its error callback records the message and jumps back.
#include "platform/device/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {

// Encodes pixel rows to PNG bytes and decodes PNG bytes to RGBA through libpng, with memory in
// place of files. EncodePng and DecodePng own the vectors and strings, while WriteRows, ReadHeader
// and ReadRows each set a jump target and make the calls that may fail. On an error OnPngError
// stores the message in the sink and jumps, the helper returns false, and its caller turns that
// into an exception or an error string.
struct PngErrorSink {
    std::string message;
};

// libpng requires that its error handler does not return. The jump lands in the latest setjmp,
// whose function must still be running, so a call that can raise an error belongs inside one of
// the helpers.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
    sink->message = message ? message : "libpng error";
    png_longjmp(png, 1);
}

// Without a handler of our own, libpng would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// ---- Writing ----

void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but passing null instead would make libpng fall back to its stdio
// flush.
void FlushNothing(png_structp) {}

// Only plain C state lives in this frame: libpng leaves it by a long jump on an error.
bool WriteRows(png_structp png, png_infop info, std::vector<std::uint8_t>* out, png_bytepp rows, int width,
               int height, int colourType)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

// ---- Reading ----

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    // Next unread byte; it never passes size, so the subtraction in ReadFromMemory cannot wrap.
    std::size_t at;
};

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // With size 100 and at 90, a request for 12 bytes exceeds the 10 left. png_error does not
    // return, so the copy below runs only when enough bytes remain.
    if (reader->size - reader->at < length) png_error(png, "the PNG data ends early");
    std::copy_n(reader->data + reader->at, length, data);
    reader->at += length;
}

// Reads the header and asks libpng for 8-bit RGBA whatever the file holds. Plain C state only.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    // The steps from here lead each colour type to four 8-bit channels: a 4-bit grey file without
    // transparency becomes 8-bit grey, then RGB, then gains an alpha of 255.
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // no effect where an alpha channel exists
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row size is valid only after png_read_update_info has applied the transforms. DecodePng
    // provides width * 4 bytes a row, so another size is refused before libpng could write past
    // it. This refusal leaves the sink empty, which DecodePng reports as an unsupported pixel
    // format.
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(*width) * 4;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads the chunks after the pixels too, so a file cut off behind its last row still fails.
    png_read_end(png, info);
    return true;
}

// Owns the read structs so every way out frees them.
class ReadStructs {
public:
    // libpng keeps the sink's address, so the sink must outlive this object.
    explicit ReadStructs(PngErrorSink* sink)
        : m_png(png_create_read_struct(PNG_LIBPNG_VER_STRING, sink, OnPngError, OnPngWarning)),
          m_info(m_png ? png_create_info_struct(m_png) : nullptr)
    {
    }
    ~ReadStructs() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    ReadStructs(const ReadStructs&) = delete;
    ReadStructs& operator=(const ReadStructs&) = delete;

    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    // Declared before m_info because members are initialised in declaration order and the info
    // struct is created from this one.
    png_structp m_png;
    png_infop m_info;
};

}  // namespace

std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height, std::size_t stride,
                                    PngLayout layout)
{
    std::vector<std::uint8_t> out;
    PngErrorSink sink;
    std::vector<png_bytep> rows(static_cast<std::size_t>(std::max(height, 0)));
    // libpng wants non-const rows but only reads them when writing without transforms. A negative
    // height gives no rows here, and libpng then refuses the size in WriteRows.
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = const_cast<png_bytep>(pixels + row * stride);
    const int colourType = layout == PngLayout::Rgba ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
    if (png == nullptr) throw std::runtime_error("png_create_write_struct failed");
    png_infop info = png_create_info_struct(png);
    const bool written = info != nullptr && WriteRows(png, info, &out, rows.data(), width, height, colourType);
    // Freed before the check below, so the throwing path leaks nothing.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!written)
        throw std::runtime_error("PNG encoding failed: " + (sink.message.empty() ? std::string("no memory") : sink.message));
    return out;
}

std::optional<DecodedPng> DecodePng(std::span<const std::uint8_t> bytes, std::string& error)
{
    // The size test comes first because png_sig_cmp reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "the content is not a PNG file";
        return std::nullopt;
    }
    PngErrorSink sink;
    ReadStructs structs(&sink);
    if (structs.info() == nullptr) {
        error = "no memory for the PNG reader";
        return std::nullopt;
    }
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    png_set_read_fn(structs.png(), &reader, ReadFromMemory);
    // Applied while the header is read, so a width of 20000 fails in ReadHeader before rgba is
    // sized. The largest accepted picture still takes 16384 * 16384 * 4 bytes, which is 1 GiB.
    png_set_user_limits(structs.png(), kMaxPngSide, kMaxPngSide);
    // Ancillary chunks (text, profiles) could otherwise ask for unbounded memory.
    png_set_chunk_malloc_max(structs.png(), 8u << 20);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadHeader(structs.png(), structs.info(), &width, &height)) {
        error = sink.message.empty() ? "the PNG file has an unsupported pixel format" : sink.message;
        return std::nullopt;
    }
    DecodedPng picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    // The rows point straight into picture.rgba, so it must not be resized before ReadRows is
    // done.
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = picture.rgba.data() + row * width * 4;
    if (!ReadRows(structs.png(), structs.info(), rows.data())) {
        error = sink.message;
        return std::nullopt;
    }
    return picture;
}

}  // namespace Engine
