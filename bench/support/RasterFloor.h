// Rasterising a draw list beside its floor: std::fill of every pixel span the list covers
// (each triangle's pixel centres, cut to its command's clip and the picture), in a picture of
// the same size, the two alternating in one run. raster_ms and fill_ms are per frame;
// raster_vs_fill is their ratio.
#pragma once

#include "platform/gui/DrawList.h"
#include "platform/gui/DrawRasterizer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace QuillBench {

// A row of pixels [x0, x1) on row y.
struct PixelSpan {
    int y, x0, x1;
};

// The spans of every triangle of `list`, found by testing each pixel centre once.
std::vector<PixelSpan> CoveredSpans(const Engine::DrawList& list, int width, int height);

void RunRasterVsFill(benchmark::State& state, const Engine::DrawRasterizer& rasterizer, const Engine::DrawList& list,
                     int width, int height);

}  // namespace QuillBench
