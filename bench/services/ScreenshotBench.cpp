// A screenshot of a 1920×1080 framebuffer to PNG (the share module's capture: the screen read
// into an RGB texture, then encoded with libpng at its default settings), beside libpng's own
// simplified writer encoding the same pixels with its defaults, alternating in one run. The
// capture's extra work over the baseline is the read into the texture.
#include "platform/device/Framebuffer.h"
#include "platform/device/RgbTexture.h"

#include <benchmark/benchmark.h>

#include <png.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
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
    auto texture = std::make_unique<Engine::RgbTexture>(kWidth, kHeight);
    texture->ReadPixels(0, 0, kWidth, kHeight, 0, 0);
    texture->Apply();
    return texture->EncodeToPNG();
}

std::vector<std::uint8_t> LibpngDefault(const std::vector<std::uint8_t>& rgb)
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
    std::size_t oursBytes = 0;
    std::size_t baselineBytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto png = Capture();
        const auto middle = Clock::now();
        auto reference = LibpngDefault(picture);
        const auto end = Clock::now();
        benchmark::DoNotOptimize(png.data());
        benchmark::DoNotOptimize(reference.data());
        oursBytes = png.size();
        baselineBytes = reference.size();
        ours += middle - start;
        baseline += end - middle;
    }
    Engine::Framebuffer::Reset();
    const double runs = static_cast<double>(state.iterations());
    const double oursMs = std::chrono::duration<double, std::milli>(ours).count() / runs;
    const double baselineMs = std::chrono::duration<double, std::milli>(baseline).count() / runs;
    state.counters["screenshot_ms"] = oursMs;
    state.counters["libpng_default_ms"] = baselineMs;
    state.counters["screenshot_vs_libpng"] = oursMs / baselineMs;
    static bool printed = false;
    if (!printed && state.iterations() >= 5) {
        printed = true;
        std::printf("Screenshot 1920x1080 to PNG: %.1f ms (%zu bytes), libpng default encoding %.1f ms (%zu bytes), "
                    "ratio %.2f (target: report ms; no more than 1.10 of the baseline, %s)\n",
                    oursMs, oursBytes, baselineMs, baselineBytes, oursMs / baselineMs,
                    oursMs / baselineMs <= 1.10 ? "met" : "NOT MET");
    }
}
BENCHMARK(BM_ScreenshotToPngVsLibpngDefault)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
