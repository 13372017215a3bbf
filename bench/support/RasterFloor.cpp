/*
 * Works out which pixels a draw list covers, then times the rasteriser against a bare fill of
 * those same pixels. CoveredSpans walks each command's triangles and TriangleSpans turns each into
 * at most one span per row. RunRasterVsFill computes the spans once, before any timing, so that
 * finding them costs neither side anything, and then hands both sides to RunAlternating, which
 * returns the summed times the counters are made from.
 */
#include "bench/support/RasterFloor.h"

#include "bench/support/Alternation.h"
#include "platform/gui/RgbaImage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace QuillBench {

namespace {

constexpr std::uint32_t kBackdrop = Engine::PackRgba(114, 144, 154, 255);

double Millis(BenchClock::duration time) { return std::chrono::duration<double, std::milli>(time).count(); }

void TriangleSpans(const Engine::DrawVertex& a, const Engine::DrawVertex& b, const Engine::DrawVertex& c,
                   const Engine::DrawCommand& command, int width, int height, std::vector<PixelSpan>& spans)
{
    auto cross = [](const Engine::DrawVertex& p, const Engine::DrawVertex& q, float x, float y) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    // Twice the signed area. Its sign gives the winding, and multiplying the edge tests by that
    // sign lets triangles of either winding pass; a zero area covers nothing.
    const float area = cross(a, b, c.x, c.y);
    if (area == 0) return;
    const float sign = area < 0 ? -1.0f : 1.0f;
    const auto clampTo = [](float v, int hi) { return std::clamp(static_cast<int>(v), 0, hi); };
    // Minimums round down and maximums round up, so a wide triangle clipped from 2.3 to 5.2 is
    // tested in columns 2 to 5 (x0 = 2, x1 = 6).
    const int x0 = clampTo(std::floor(std::max(std::min({a.x, b.x, c.x}), command.clipMinX)), width);
    const int x1 = clampTo(std::ceil(std::min(std::max({a.x, b.x, c.x}), command.clipMaxX)), width);
    const int y0 = clampTo(std::floor(std::max(std::min({a.y, b.y, c.y}), command.clipMinY)), height);
    const int y1 = clampTo(std::ceil(std::min(std::max({a.y, b.y, c.y}), command.clipMaxY)), height);
    for (int y = y0; y < y1; ++y) {
        // Starts as an empty range, so a row without a covered centre adds no span.
        int first = x1, end = x0;
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // A centre exactly on an edge counts as outside, so two triangles sharing that edge do
            // not both claim it. For (0,0), (4,0), (0,4) on row 0, the centres 0.5 to 2.5 pass and
            // 3.5 gives exactly 0, so the span is [0, 3).
            if (sign * cross(a, b, px, py) > 0 && sign * cross(b, c, px, py) > 0 && sign * cross(c, a, px, py) > 0) {
                first = std::min(first, x);
                end = x + 1;
            }
        }
        if (first < end) spans.push_back({y, first, end});
    }
}

}  // namespace

std::vector<PixelSpan> CoveredSpans(const Engine::DrawList& list, int width, int height)
{
    std::vector<PixelSpan> spans;
    for (const Engine::DrawCommand& command : list.commands) {
        // Indices left over after the last whole triple are ignored, and a command with fewer than
        // three draws nothing.
        for (std::uint32_t i = 0; i + 2 < command.indexCount; i += 3) {
            const std::uint32_t* index = list.indices.data() + command.indexOffset + i;
            TriangleSpans(list.vertices[index[0]], list.vertices[index[1]], list.vertices[index[2]], command, width, height,
                          spans);
        }
    }
    return spans;
}

void RunRasterVsFill(benchmark::State& state, const Engine::DrawRasterizer& rasterizer, const Engine::DrawList& list,
                     int width, int height)
{
    const std::vector<PixelSpan> spans = CoveredSpans(list, width, height);
    std::size_t covered = 0;
    // Pixels under several triangles count once for each, as the fill also writes them each time,
    // so the sum can exceed the picture's area.
    for (const PixelSpan& span : spans) covered += static_cast<std::size_t>(span.x1 - span.x0);
    Engine::RgbaImage drawn(width, height, kBackdrop);
    std::vector<std::uint32_t> filled(static_cast<std::size_t>(width) * height);

    // Neither picture is cleared between rounds: a blend costs the same whatever lies under it.
    const auto totals = RunAlternating(
        state,
        [&] {
            const auto start = BenchClock::now();
            rasterizer.Draw(list, drawn);
            benchmark::DoNotOptimize(drawn.pixels().data());
            return BenchClock::now() - start;
        },
        [&] {
            const auto start = BenchClock::now();
            for (const PixelSpan& span : spans) {
                std::uint32_t* row = filled.data() + static_cast<std::size_t>(span.y) * width;
                std::fill(row + span.x0, row + span.x1, 0xff40c0ffu);
            }
            benchmark::DoNotOptimize(filled.data());
            benchmark::ClobberMemory();
            return BenchClock::now() - start;
        });
    const double frames = static_cast<double>(state.iterations());
    state.counters["raster_ms"] = Millis(totals.ours) / frames;
    state.counters["fill_ms"] = Millis(totals.baseline) / frames;
    state.counters["raster_vs_fill"] = static_cast<double>(totals.ours.count()) / static_cast<double>(totals.baseline.count());
    state.counters["covered_kpx"] = static_cast<double>(covered) / 1000.0;
    state.counters["triangles"] = static_cast<double>(list.indices.size() / 3);
}

}  // namespace QuillBench
