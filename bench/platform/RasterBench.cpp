// Rasterising a made-up 1280 x 720 console frame (a window of 40 log lines: thousands of small
// glyph quads sampling a font atlas, a few large panels, rounded corners made of triangle fans,
// much as an immediate-mode GUI emits it) into an RGBA picture, beside the floor for the same
// pixels (bench/support/RasterFloor.h). The console's own frame, drawn by Dear ImGui, is
// measured the same way in bench/debug/ConsoleRasterBench.cpp.
#include "bench/support/RasterFloor.h"

#include "platform/gui/DrawRasterizer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using Engine::DrawList;
using Engine::PackRgba;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kAtlas = 1;
constexpr int kAtlasWidth = 256;
constexpr int kAtlasHeight = 64;
constexpr int kGlyphWidth = 6;
constexpr int kGlyphHeight = 12;
constexpr int kAdvance = 7;
constexpr int kLineHeight = 14;

// The atlas: opaque white at texel (0, 0) for untextured shapes, then 16 x 4 glyph cells of
// pseudo-random coverage with soft edges.
std::vector<std::uint8_t> AtlasAlpha()
{
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight, 0);
    std::uint32_t noise = 2463534242u;
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        const std::uint32_t roll = noise % 10;
        alpha[i] = roll < 3 ? 255 : roll < 4 ? static_cast<std::uint8_t>(noise >> 24) : 0;
    }
    alpha[0] = 255;
    return alpha;
}

class FrameBuilder {
public:
    FrameBuilder()
    {
        m_list.commands.push_back({0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight), kAtlas, 0, 0});
    }

    void Rect(float x0, float y0, float x1, float y1, std::uint32_t rgba)
    {
        const float u = 0.5f / kAtlasWidth, v = 0.5f / kAtlasHeight;
        Quad(x0, y0, x1, y1, u, v, u, v, rgba);
    }

    void Glyph(int x, int y, int glyph, std::uint32_t rgba)
    {
        const int cellX = 16 * (glyph % 16), cellY = 16 * (glyph / 16 % 4);
        Quad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + kGlyphWidth),
             static_cast<float>(y + kGlyphHeight), static_cast<float>(cellX) / kAtlasWidth,
             static_cast<float>(cellY) / kAtlasHeight, static_cast<float>(cellX + kGlyphWidth) / kAtlasWidth,
             static_cast<float>(cellY + kGlyphHeight) / kAtlasHeight, rgba);
    }

    // A quarter circle as a fan of triangles from the corner's centre.
    void Corner(float cx, float cy, float radius, float startAngle, std::uint32_t rgba)
    {
        const float u = 0.5f / kAtlasWidth, v = 0.5f / kAtlasHeight;
        const auto centre = static_cast<std::uint32_t>(m_list.vertices.size());
        m_list.vertices.push_back({cx, cy, u, v, rgba});
        constexpr int kSteps = 6;
        for (int i = 0; i <= kSteps; ++i) {
            const float angle = startAngle + 1.5707964f * static_cast<float>(i) / kSteps;
            m_list.vertices.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle), u, v, rgba});
        }
        for (std::uint32_t i = 0; i < kSteps; ++i) Add({centre, centre + 1 + i, centre + 2 + i});
    }

    const DrawList& list() const { return m_list; }

private:
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, std::uint32_t rgba)
    {
        const auto base = static_cast<std::uint32_t>(m_list.vertices.size());
        m_list.vertices.push_back({x0, y0, u0, v0, rgba});
        m_list.vertices.push_back({x1, y0, u1, v0, rgba});
        m_list.vertices.push_back({x1, y1, u1, v1, rgba});
        m_list.vertices.push_back({x0, y1, u0, v1, rgba});
        Add({base, base + 1, base + 2, base, base + 2, base + 3});
    }

    void Add(std::initializer_list<std::uint32_t> indices)
    {
        m_list.indices.insert(m_list.indices.end(), indices);
        m_list.commands.back().indexCount += static_cast<std::uint32_t>(indices.size());
    }

    DrawList m_list;
};

// The console: a translucent window with a title bar, a row of tab buttons with rounded
// corners, 40 log lines of varied length and colour, and a scroll bar.
FrameBuilder ConsoleFrame()
{
    FrameBuilder frame;
    frame.Rect(40, 40, 1240, 680, PackRgba(15, 15, 15, 240));
    frame.Rect(40, 40, 1240, 62, PackRgba(41, 74, 122, 255));
    const char* title = "Debug console";
    for (int i = 0; title[i] != 0; ++i)
        if (title[i] != ' ') frame.Glyph(48 + i * kAdvance, 45, title[i], PackRgba(255, 255, 255, 255));
    for (int tab = 0; tab < 6; ++tab) {
        const float x0 = 48.0f + 126.0f * static_cast<float>(tab), x1 = x0 + 120.0f;
        const std::uint32_t fill = PackRgba(66, 150, 250, tab == 0 ? 255 : 102);
        frame.Rect(x0 + 4, 66, x1 - 4, 90, fill);
        frame.Rect(x0, 70, x0 + 4, 86, fill);
        frame.Rect(x1 - 4, 70, x1, 86, fill);
        frame.Corner(x0 + 4, 70, 4, 3.1415927f, fill);
        frame.Corner(x1 - 4, 70, 4, 4.712389f, fill);
        frame.Corner(x1 - 4, 86, 4, 0.0f, fill);
        frame.Corner(x0 + 4, 86, 4, 1.5707964f, fill);
        for (int i = 0; i < 8; ++i) frame.Glyph(static_cast<int>(x0) + 32 + i * kAdvance, 72, 'A' + tab + i, PackRgba(255, 255, 255, 255));
    }
    const std::uint32_t colours[3] = {PackRgba(255, 255, 255, 255), PackRgba(255, 255, 0, 255), PackRgba(255, 80, 80, 255)};
    std::uint32_t noise = 88172645u;
    for (int line = 0; line < 40; ++line) {
        noise = noise * 1664525u + 1013904223u;
        const int length = 40 + static_cast<int>(noise >> 8) % 120;
        const int y = 96 + line * kLineHeight;
        for (int i = 0; i < length; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const int glyph = static_cast<int>(noise >> 16) % 72;
            if (glyph < 10) continue;  // a space: no quad
            frame.Glyph(48 + i * kAdvance, y, glyph, colours[line % 7 == 3 ? 1 : line % 11 == 5 ? 2 : 0]);
        }
    }
    frame.Rect(1226, 62, 1240, 680, PackRgba(5, 5, 5, 135));
    frame.Rect(1228, 104, 1238, 296, PackRgba(79, 79, 79, 255));
    frame.Corner(1233, 104, 5, 3.1415927f, PackRgba(79, 79, 79, 255));
    frame.Corner(1233, 104, 5, 4.712389f, PackRgba(79, 79, 79, 255));
    frame.Corner(1233, 296, 5, 0.0f, PackRgba(79, 79, 79, 255));
    frame.Corner(1233, 296, 5, 1.5707964f, PackRgba(79, 79, 79, 255));
    return frame;
}

void BM_RasterConsoleFrameVsSpanFill(benchmark::State& state)
{
    const FrameBuilder frame = ConsoleFrame();
    Engine::DrawRasterizer rasterizer;
    rasterizer.SetAlphaTexture(kAtlas, kAtlasWidth, kAtlasHeight, AtlasAlpha());
    QuillBench::RunRasterVsFill(state, rasterizer, frame.list(), kWidth, kHeight);
}
BENCHMARK(BM_RasterConsoleFrameVsSpanFill)->Unit(benchmark::kMillisecond);

}  // namespace
