// Rasterising a 1280 x 720 console frame (a window of 40 log lines: thousands of small glyph
// quads sampling a font atlas, a few large panels, rounded corners made of triangle fans,
// much as an immediate-mode GUI emits it) into an RGBA picture, beside the floor for the same
// pixels: std::fill of every covered span, row by row, in a picture of the same size, the two
// alternating in one run. raster_ms and fill_ms are per frame; raster_vs_fill is their ratio
// (target: at most 6, the price of sampling and blending every pixel that a plain store pays
// nothing for).
#include "bench/support/Alternation.h"

#include "platform/gui/DrawRasterizer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using QuillBench::BenchClock;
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

// A row of pixels [x0, x1) on row y, as the floor fills it.
struct Span {
    int y, x0, x1;
};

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
        for (std::uint32_t i = 0; i < kSteps; ++i) {
            Add({centre, centre + 1 + i, centre + 2 + i});
            TriangleSpans(m_list.vertices[centre], m_list.vertices[centre + 1 + i], m_list.vertices[centre + 2 + i]);
        }
    }

    const DrawList& list() const { return m_list; }
    const std::vector<Span>& spans() const { return m_spans; }

private:
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, std::uint32_t rgba)
    {
        const auto base = static_cast<std::uint32_t>(m_list.vertices.size());
        m_list.vertices.push_back({x0, y0, u0, v0, rgba});
        m_list.vertices.push_back({x1, y0, u1, v0, rgba});
        m_list.vertices.push_back({x1, y1, u1, v1, rgba});
        m_list.vertices.push_back({x0, y1, u0, v1, rgba});
        Add({base, base + 1, base + 2, base, base + 2, base + 3});
        const int px0 = static_cast<int>(std::ceil(x0 - 0.5f)), px1 = static_cast<int>(std::ceil(x1 - 0.5f));
        for (int y = static_cast<int>(std::ceil(y0 - 0.5f)); y < static_cast<int>(std::ceil(y1 - 0.5f)); ++y)
            m_spans.push_back({y, px0, px1});
    }

    // The rows of pixel centres inside a triangle, found by testing each centre once here.
    void TriangleSpans(const Engine::DrawVertex& a, const Engine::DrawVertex& b, const Engine::DrawVertex& c)
    {
        auto cross = [](const Engine::DrawVertex& p, const Engine::DrawVertex& q, float x, float y) {
            return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        };
        const float sign = cross(a, b, c.x, c.y) < 0 ? -1.0f : 1.0f;
        const int x0 = static_cast<int>(std::floor(std::min({a.x, b.x, c.x})));
        const int x1 = static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})));
        const int y0 = static_cast<int>(std::floor(std::min({a.y, b.y, c.y})));
        const int y1 = static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})));
        for (int y = y0; y < y1; ++y) {
            int first = x1, end = x0;
            for (int x = x0; x < x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                if (sign * cross(a, b, px, py) > 0 && sign * cross(b, c, px, py) > 0 && sign * cross(c, a, px, py) > 0) {
                    first = std::min(first, x);
                    end = x + 1;
                }
            }
            if (first < end) m_spans.push_back({y, first, end});
        }
    }

    void Add(std::initializer_list<std::uint32_t> indices)
    {
        m_list.indices.insert(m_list.indices.end(), indices);
        m_list.commands.back().indexCount += static_cast<std::uint32_t>(indices.size());
    }

    DrawList m_list;
    std::vector<Span> m_spans;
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

double Millis(BenchClock::duration time) { return std::chrono::duration<double, std::milli>(time).count(); }

void BM_RasterConsoleFrameVsSpanFill(benchmark::State& state)
{
    const FrameBuilder frame = ConsoleFrame();
    Engine::DrawRasterizer rasterizer;
    rasterizer.SetAlphaTexture(kAtlas, kAtlasWidth, kAtlasHeight, AtlasAlpha());
    Engine::RgbaImage drawn(kWidth, kHeight, PackRgba(114, 144, 154, 255));
    std::vector<std::uint32_t> filled(static_cast<std::size_t>(kWidth) * kHeight);
    std::size_t covered = 0;
    for (const Span& span : frame.spans()) covered += static_cast<std::size_t>(span.x1 - span.x0);

    const auto totals = QuillBench::RunAlternating(
        state,
        [&] {
            const auto start = BenchClock::now();
            rasterizer.Draw(frame.list(), drawn);
            benchmark::DoNotOptimize(drawn.pixels().data());
            return BenchClock::now() - start;
        },
        [&] {
            const auto start = BenchClock::now();
            for (const Span& span : frame.spans()) {
                std::uint32_t* row = filled.data() + static_cast<std::size_t>(span.y) * kWidth;
                std::fill(row + span.x0, row + span.x1, 0xff40c0ffu);
            }
            benchmark::DoNotOptimize(filled.data());
            benchmark::ClobberMemory();
            return BenchClock::now() - start;
        },
        [&] {
            drawn.Fill(PackRgba(114, 144, 154, 255));
            std::fill(filled.begin(), filled.end(), 0u);
        });
    const double frames = static_cast<double>(state.iterations());
    state.counters["raster_ms"] = Millis(totals.ours) / frames;
    state.counters["fill_ms"] = Millis(totals.baseline) / frames;
    state.counters["raster_vs_fill"] = static_cast<double>(totals.ours.count()) / static_cast<double>(totals.baseline.count());
    state.counters["covered_kpx"] = static_cast<double>(covered) / 1000.0;
    state.counters["triangles"] = static_cast<double>(frame.list().indices.size() / 3);
}
BENCHMARK(BM_RasterConsoleFrameVsSpanFill)->Unit(benchmark::kMillisecond);

}  // namespace
