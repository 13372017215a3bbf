// A screenshot of a 1920×1080 framebuffer to PNG (the share module's capture: the screen read
// into an RGB texture, then encoded with libpng at its default settings), beside libpng
// encoding the same pixels straight from the buffer with its default settings, alternating in
// one run; the capture's extra work over that baseline is the read into the texture. libpng's
// simplified writer (also its defaults) is timed too: it is the slower of libpng's two roads,
// so it is shown, not used as the baseline.
#include "platform/device/Framebuffer.h"
#include "platform/device/RgbTexture.h"

#include <benchmark/benchmark.h>

#include <png.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A picture with what a game screen has: smooth gradients, flat panels and some detail.
std::vector<std::uint8_t> ScreenPicture()
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    std::uint32_t noise = 12345;
    std::size_t at = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const bool panel = (x / 240 + y / 180) % 3 == 0;
            const auto detail = static_cast<std::uint8_t>((noise >> 24) & 0x0F);
            rgb[at++] = panel ? 40 : static_cast<std::uint8_t>(x * 255 / kWidth);
            rgb[at++] = panel ? 60 : static_cast<std::uint8_t>(y * 255 / kHeight + detail);
            rgb[at++] = panel ? 90 : static_cast<std::uint8_t>(((x + y) & 0xFF) ^ detail);
        }
    return rgb;
}

std::vector<std::uint8_t> Capture()
{
    Engine::RgbTexture texture(kWidth, kHeight);
    texture.ReadPixels(0, 0, kWidth, kHeight, 0, 0);
    texture.Apply();
    return texture.EncodeToPNG();
}

struct Sink {
    std::vector<std::uint8_t> bytes;
};

void Append(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->bytes.insert(sink->bytes.end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng's own writer with its defaults, rows pointing into the buffer. Errors end the run.
std::vector<std::uint8_t> LibpngDefault(const std::vector<std::uint8_t>& rgb)
{
    Sink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(kHeight);
    for (int y = 0; y < kHeight; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(rgb.data() + static_cast<std::size_t>(y) * kWidth * 3);
    png_set_write_fn(png, &sink, Append, NoFlush);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::move(sink.bytes);
}

std::vector<std::uint8_t> LibpngSimplified(const std::vector<std::uint8_t>& rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) throw std::runtime_error(image.message);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) throw std::runtime_error(image.message);
    out.resize(size);
    return out;
}

void BM_ScreenshotToPngVsLibpngDefault(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<std::uint8_t> picture = ScreenPicture();
    Engine::Framebuffer::Set(kWidth, kHeight, picture);
    Clock::duration ours{};
    Clock::duration baseline{};
    Clock::duration simplified{};
    std::size_t oursBytes = 0;
    std::size_t baselineBytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto png = Capture();
        const auto middle = Clock::now();
        auto reference = LibpngDefault(picture);
        const auto end = Clock::now();
        auto other = LibpngSimplified(picture);
        const auto last = Clock::now();
        benchmark::DoNotOptimize(png.data());
        benchmark::DoNotOptimize(reference.data());
        benchmark::DoNotOptimize(other.data());
        oursBytes = png.size();
        baselineBytes = reference.size();
        ours += middle - start;
        baseline += end - middle;
        simplified += last - end;
    }
    Engine::Framebuffer::Reset();
    const double runs = static_cast<double>(state.iterations());
    const double oursMs = std::chrono::duration<double, std::milli>(ours).count() / runs;
    const double baselineMs = std::chrono::duration<double, std::milli>(baseline).count() / runs;
    state.counters["screenshot_ms"] = oursMs;
    state.counters["libpng_default_ms"] = baselineMs;
    const double simplifiedMs = std::chrono::duration<double, std::milli>(simplified).count() / runs;
    state.counters["screenshot_vs_libpng"] = oursMs / baselineMs;
    state.counters["libpng_simplified_ms"] = simplifiedMs;
    static bool printed = false;
    if (!printed && state.iterations() >= 5) {
        printed = true;
        std::printf("Screenshot 1920x1080 to PNG: %.1f ms (%zu bytes), libpng default encoding of the same buffer "
                    "%.1f ms (%zu bytes), ratio %.2f (target: report ms, within 1.10 of the baseline, %s); "
                    "libpng simplified writer %.1f ms\n",
                    oursMs, oursBytes, baselineMs, baselineBytes, oursMs / baselineMs,
                    oursMs / baselineMs <= 1.10 ? "met" : "NOT MET", simplifiedMs);
    }
}
BENCHMARK(BM_ScreenshotToPngVsLibpngDefault)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
