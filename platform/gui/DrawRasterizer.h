// Software drawing of a GUI frame: a DrawList's textured, vertex-coloured triangles blended
// into an RGBA picture, so the console's look can be checked and saved without a GPU.
#pragma once

#include "platform/gui/DrawList.h"
#include "platform/gui/RgbaImage.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine {

// Pixel centres sit at +0.5; a pixel belongs to a triangle when its centre is inside, or on a
// top or left edge, so two triangles sharing an edge never both draw (nor both miss) a pixel.
// Either winding draws. Texels are sampled nearest, clamped at the texture's border, and the
// result is the vertex colour times the texel, blended source-over:
// out = src * a + dst * (1 - a) for colour, out alpha = a + dst alpha * (1 - a).
class DrawRasterizer {
public:
    // Replaces any texture under `id`. An empty picture throws std::invalid_argument.
    void SetTexture(int id, RgbaImage image);
    // One byte a texel, read as white of that alpha (a font atlas). Throws
    // std::invalid_argument for an empty size or a byte count that does not match it.
    void SetAlphaTexture(int id, int width, int height, const std::vector<std::uint8_t>& alpha);
    void RemoveTexture(int id);
    bool HasTexture(int id) const { return m_textures.count(id) != 0; }

    // Draws every command of `list`, in order, over what `target` holds, each clipped to its
    // rectangle and to the target. A command naming no registered texture throws
    // std::invalid_argument, one whose indices run past the list throws std::out_of_range;
    // the commands before it stay drawn.
    void Draw(const DrawList& list, RgbaImage& target) const;

    struct Texture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> texels;  // packed as PackRgba, rows from the top
    };

private:
    std::unordered_map<int, Texture> m_textures;
};

}  // namespace Engine
