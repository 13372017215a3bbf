// One frame's drawing as a GUI library hands it over: textured, vertex-coloured triangles in
// pixel coordinates, grouped into commands that each clip to a rectangle and sample one
// texture. The software rasteriser (DrawRasterizer) turns it into pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

struct DrawVertex {
    float x = 0, y = 0;  // pixels, origin top left
    float u = 0, v = 0;  // texture coordinates, 0..1
    std::uint32_t rgba = 0xffffffff;  // red in the lowest byte, alpha in the highest
};

struct DrawCommand {
    float clipMinX = 0, clipMinY = 0, clipMaxX = 0, clipMaxY = 0;  // pixels
    int texture = 0;  // an id the rasteriser was given the texture under
    std::uint32_t indexOffset = 0;
    std::uint32_t indexCount = 0;  // a multiple of 3
};

// Vertices and indices of every command, in drawing order.
struct DrawList {
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;
};

}  // namespace Engine
