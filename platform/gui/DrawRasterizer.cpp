// The rasteriser: snapped fixed-point edge functions stepped across each triangle's clipped
// bounding box, and straight span fills for the axis-aligned quads most of a GUI is made of.
#include "platform/gui/DrawRasterizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

// Pixels lie in memory as red, green, blue, alpha. Loaded as a little-endian word, red lands in
// the lowest byte, as in DrawVertex::rgba.
static_assert(std::endian::native == std::endian::little, "pixels are read as packed little-endian words");

// Positions are snapped to 1/256 pixel: integer edge functions are exact, so the two triangles
// on either side of an edge agree on every pixel.
constexpr std::int64_t kOne = 256;
// Pixel centres sit half a unit in: the centre of column 3 is 3 * 256 + 128 = 896.
constexpr std::int64_t kHalf = kOne / 2;
// Far enough out for any screen, near enough that the edge products stay within 64 bits.
constexpr float kMaxCoordinate = 1 << 20;

// A corner after snapping: the position in 1/256 pixel, the texture coordinates and colour still
// as given.
struct Vertex {
    std::int64_t x = 0, y = 0;
    float u = 0, v = 0;
    std::uint32_t rgba = 0;
};

// Pixel columns [x0, x1) and rows [y0, y1).
struct Clip {
    // The defaults describe an empty area, which ClipOf returns for a clip it cannot use.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// Built-in division truncates towards zero, which would shift edges left of or above the origin.
// For a positive divisor these round down and up: -1 by 256 gives -1 here and 0 from CeilDiv.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

bool Finite(float value) { return std::isfinite(value); }

// False for a position that is no number: the triangles using it are dropped.
bool Snap(const DrawVertex& in, Vertex& out)
{
    if (!Finite(in.x) || !Finite(in.y)) return false;
    // After clamping, a snapped coordinate is at most 2^28 in size, so differences reach 2^29 and
    // products 2^58. A position of 1.5 becomes 384.
    out.x = std::llround(std::clamp(in.x, -kMaxCoordinate, kMaxCoordinate) * kOne);
    out.y = std::llround(std::clamp(in.y, -kMaxCoordinate, kMaxCoordinate) * kOne);
    // A texture coordinate that is not finite becomes 0 and does not drop the triangle.
    out.u = Finite(in.u) ? in.u : 0.0f;
    out.v = Finite(in.v) ? in.v : 0.0f;
    out.rgba = in.rgba;
    return true;
}

// The pixels whose centres lie in [low, high), within [0, limit].
void CentresWithin(float low, float high, int limit, int& first, int& end)
{
    auto edge = [limit](float at) {
        // Pixel n has its centre at n + 0.5, so this is the first pixel whose centre is at or past
        // the edge. From 1.5 to 4.5 gives first 1 and end 4, which is columns 1 to 3. The clamp
        // comes before the cast so that huge values stay in range.
        const float centre = std::ceil(at - 0.5f);
        return static_cast<int>(std::clamp(centre, 0.0f, static_cast<float>(limit)));
    };
    first = edge(low);
    end = edge(high);
}

// The result lies inside the target image. The drawing code relies on this, as it writes pixels
// without bounds checks of its own.
Clip ClipOf(const DrawCommand& command, const RgbaImage& target)
{
    Clip clip;
    if (!Finite(command.clipMinX) || !Finite(command.clipMinY) || !Finite(command.clipMaxX) || !Finite(command.clipMaxY))
        return clip;
    CentresWithin(command.clipMinX, command.clipMaxX, target.width(), clip.x0, clip.x1);
    CentresWithin(command.clipMinY, command.clipMaxY, target.height(), clip.y0, clip.y1);
    return clip;
}

// round(x / 255) for x up to 255 * 255, in both 16-bit lanes of a word at once.
std::uint32_t Div255Lanes(std::uint32_t x)
{
    // Adds a half, then approximates the division by 255 with two shifts. For 255 * 128 = 32640
    // the lane becomes 32768, then 32896, and ends as 128. The largest lane value stays below
    // 65536, so the low lane never carries into the high one.
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// The unused upper lane holds only the rounding half, which shifts out to zero.
std::uint32_t Div255(std::uint32_t x) { return Div255Lanes(x); }

std::uint32_t Channel(std::uint32_t rgba, int c) { return (rgba >> (8 * c)) & 0xffu; }

// Multiplies colour and texel channel by channel as fractions of 255: 128 times 128 gives 64. The
// two early returns skip multiplications by 255, which would change nothing.
std::uint32_t Modulate(std::uint32_t colour, std::uint32_t texel)
{
    if (texel == 0xffffffffu) return colour;
    // A font atlas texel is white: only the alpha changes.
    if ((texel & 0x00ffffffu) == 0x00ffffffu) return (colour & 0x00ffffffu) | Div255((colour >> 24) * (texel >> 24)) << 24;
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out |= Div255(Channel(colour, c) * Channel(texel, c)) << (8 * c);
    return out;
}

// A source's share of a blend, ready to add to the destination's: red and blue times alpha in
// one word, green and alpha (255 times alpha, so that the destination's alpha adds on top) in
// the other.
struct Source {
    // The weight left for the destination, 255 minus the source's alpha.
    std::uint32_t redBlue, greenAlpha, keep;
};

Source Share(std::uint32_t src)
{
    const std::uint32_t a = src >> 24;
    // Putting 255 in the alpha lane makes the resulting alpha a + dst * (255 - a) / 255.
    // Half-opaque paint (128) over an opaque pixel stays at 255, and over an empty one gives 128.
    return {(src & 0x00ff00ffu) * a, (((src >> 8) & 0xffu) | 0x00ff0000u) * a, 255 - a};
}

std::uint32_t Blend(const Source& source, std::uint32_t dst)
{
    // The two weights add up to 255, so each lane stays within 255 * 255, the limit of
    // Div255Lanes. Red 200 at alpha 128 over 100 gives 38300 / 255, rounded to 150.
    const std::uint32_t redBlue = Div255Lanes(source.redBlue + (dst & 0x00ff00ffu) * source.keep);
    const std::uint32_t greenAlpha = Div255Lanes(source.greenAlpha + ((dst >> 8) & 0x00ff00ffu) * source.keep);
    return redBlue | greenAlpha << 8;
}

// The two shortcuts return what the full formula would, without the arithmetic or, when opaque,
// any use of the destination.
std::uint32_t Blend(std::uint32_t src, std::uint32_t dst)
{
    const std::uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    return Blend(Share(src), dst);
}

std::uint32_t Load(const std::uint8_t* at)
{
    // Copying bytes avoids alignment and aliasing trouble when reading a word from a byte buffer.
    std::uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

void Store(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, 4); }

// Nearest texel along one axis, clamped to the texture.
int TexelAlong(float t, int size)
{
    const float at = t * static_cast<float>(size);
    // Written as a negation so that NaN also lands on texel 0. Both limits are tested before the
    // cast. With four texels, 0.5 picks texel 2 and 1.0 picks texel 3.
    if (!(at >= 0.0f)) return 0;
    if (at >= static_cast<float>(size)) return size - 1;
    return static_cast<int>(at);
}

// Draws the triangles of one command. It keeps references to the texture and the scratch columns
// and a raw pointer into the target, so these must outlive it and the target's pixel buffer must
// not move meanwhile.
class CommandDrawer {
public:
    CommandDrawer(const DrawRasterizer::Texture& texture, RgbaImage& target, Clip clip, std::vector<int>& columns)
        : m_texture(texture), m_pixels(target.pixels().data()), m_stride(static_cast<std::size_t>(target.width()) * 4),
          m_clip(clip), m_columns(columns)
    {
    }

    // Two triangles that exactly tile an axis-aligned rectangle, of one colour, with a texture
    // mapping that runs along the axes: drawn as spans without any edge tests.
    bool TryRectangle(const std::array<Vertex, 6>& v);
    // Takes copies because it may swap two corners to fix the winding.
    void Triangle(Vertex a, Vertex b, Vertex c);

private:
    std::size_t TexelIndex(float u, float v) const
    {
        return static_cast<std::size_t>(TexelAlong(v, m_texture.height)) * static_cast<std::size_t>(m_texture.width) +
               static_cast<std::size_t>(TexelAlong(u, m_texture.width));
    }
    // Does no range check; callers pass only pixels inside the clip.
    std::uint8_t* PixelAt(int x, int y) const { return m_pixels + static_cast<std::size_t>(y) * m_stride + static_cast<std::size_t>(x) * 4; }
    void FillSpan(std::uint8_t* at, int count, std::uint32_t src) const;

    const DrawRasterizer::Texture& m_texture;
    std::uint8_t* m_pixels;
    std::size_t m_stride;
    Clip m_clip;
    std::vector<int>& m_columns;
};

// One colour for the whole span, so the source's share is computed once and only the destination
// varies.
void CommandDrawer::FillSpan(std::uint8_t* at, int count, std::uint32_t src) const
{
    const std::uint32_t a = src >> 24;
    if (a == 0) return;
    if (a == 255) {
        for (int i = 0; i < count; ++i, at += 4) Store(at, src);
        return;
    }
    const Source source = Share(src);
    for (int i = 0; i < count; ++i, at += 4) Store(at, Blend(source, Load(at)));
}

// Returns true when the six corners have been dealt with, even if nothing was visible. Returns
// false before touching a pixel when they do not qualify, so the caller can still draw them with
// Triangle.
bool CommandDrawer::TryRectangle(const std::array<Vertex, 6>& v)
{
    std::int64_t left = v[0].x, right = v[0].x, top = v[0].y, bottom = v[0].y;
    for (const Vertex& p : v) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // A flat shape is no rectangle; Triangle then drops it for having no area.
    if (left == right || top == bottom) return false;

    // Corners numbered top left 0, top right 1, bottom left 2, bottom right 3: opposite ones add to 3.
    unsigned corners[2] = {0, 0};
    float uAt[2] = {v[0].u, v[0].u}, vAt[2] = {v[0].v, v[0].v};
    bool uSeen[2] = {false, false}, vSeen[2] = {false, false};
    // Each vertex must sit on a corner of the bounding box and share the first one's colour. U may
    // depend only on the side and v only on the level, which is what allows columns and rows to be
    // sampled independently.
    for (std::size_t k = 0; k < v.size(); ++k) {
        const Vertex& p = v[k];
        if ((p.x != left && p.x != right) || (p.y != top && p.y != bottom)) return false;
        if (p.rgba != v[0].rgba) return false;
        const int side = p.x == right ? 1 : 0;
        const int level = p.y == bottom ? 1 : 0;
        if (uSeen[side] && uAt[side] != p.u) return false;
        if (vSeen[level] && vAt[level] != p.v) return false;
        uSeen[side] = vSeen[level] = true;
        uAt[side] = p.u;
        vAt[level] = p.v;
        // Collects one bit per corner, the first three vertices in one mask and the last three in
        // the other.
        corners[k / 3] |= 1u << (side + 2 * level);
    }
    // Each triangle must use three different corners, and the corners they leave out must be
    // opposite. Top left, top right, bottom right is mask 1011, missing 2, so the other must miss
    // 1. Otherwise the two would overlap and leave a gap.
    if (std::popcount(corners[0]) != 3 || std::popcount(corners[1]) != 3) return false;
    const int missing = std::countr_zero(~corners[0] & 15u);
    if ((~corners[1] & 15u) != 1u << (3 - missing)) return false;

    // Left and top edges take the centres on them, right and bottom ones do not.
    const int x0 = static_cast<int>(std::max<std::int64_t>(m_clip.x0, CeilDiv(left - kHalf, kOne)));
    // The end is exclusive and rounded the same way as the start, so rectangles sharing an edge
    // neither overlap nor leave a gap. Edges at 1.5 and 4.5 pixels cover columns 1 to 3.
    const int x1 = static_cast<int>(std::min<std::int64_t>(m_clip.x1, CeilDiv(right - kHalf, kOne)));
    const int y0 = static_cast<int>(std::max<std::int64_t>(m_clip.y0, CeilDiv(top - kHalf, kOne)));
    const int y1 = static_cast<int>(std::min<std::int64_t>(m_clip.y1, CeilDiv(bottom - kHalf, kOne)));
    // Fully clipped away: still handled, so the caller must not try the triangles.
    if (x0 >= x1 || y0 >= y1) return true;

    const std::uint32_t colour = v[0].rgba;
    const std::size_t texel = TexelIndex(uAt[0], vAt[0]);
    if (texel == TexelIndex(uAt[1], vAt[1])) {
        // One texel throughout (a texture coordinate between two never leaves the texel's range).
        const std::uint32_t src = Modulate(colour, m_texture.texels[texel]);
        for (int y = y0; y < y1; ++y) FillSpan(PixelAt(x0, y), x1 - x0, src);
        return true;
    }

    const float leftPx = static_cast<float>(left) / kOne, widthPx = static_cast<float>(right - left) / kOne;
    const float topPx = static_cast<float>(top) / kOne, heightPx = static_cast<float>(bottom - top) / kOne;
    // The texture column for each pixel column is the same in every row, so it is worked out once
    // here and reused below.
    m_columns.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        // Sampled at the pixel centre. For a rectangle from 0, eight pixels wide, over four
        // texels, column 3 gives 3.5 / 8 = 0.4375 and so texel 1.
        const float t = (static_cast<float>(x) + 0.5f - leftPx) / widthPx;
        m_columns[static_cast<std::size_t>(x - x0)] = TexelAlong(uAt[0] + t * (uAt[1] - uAt[0]), m_texture.width);
    }
    for (int y = y0; y < y1; ++y) {
        const float t = (static_cast<float>(y) + 0.5f - topPx) / heightPx;
        const std::uint32_t* row = m_texture.texels.data() +
                                   static_cast<std::size_t>(TexelAlong(vAt[0] + t * (vAt[1] - vAt[0]), m_texture.height)) *
                                       static_cast<std::size_t>(m_texture.width);
        std::uint8_t* at = PixelAt(x0, y);
        for (int column : m_columns) {
            const std::uint32_t src = Modulate(colour, row[column]);
            if (src >> 24 != 0) Store(at, Blend(src, Load(at)));
            at += 4;
        }
    }
    return true;
}

void CommandDrawer::Triangle(Vertex a, Vertex b, Vertex c)
{
    // Twice the signed area. Swapping two corners when it is negative gives every triangle the
    // same winding, so the inside is positive on all three edges and either winding gets drawn.
    std::int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0) return;
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    const std::int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const std::int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    const int x0 = static_cast<int>(std::max<std::int64_t>(m_clip.x0, CeilDiv(minX - kHalf, kOne)));
    // Unlike the rectangle's end, this includes a centre exactly on the far edge; the edge tests
    // decide whether it counts.
    const int x1 = static_cast<int>(std::min<std::int64_t>(m_clip.x1, FloorDiv(maxX - kHalf, kOne) + 1));
    const int y0 = static_cast<int>(std::max<std::int64_t>(m_clip.y0, CeilDiv(minY - kHalf, kOne)));
    const int y1 = static_cast<int>(std::min<std::int64_t>(m_clip.y1, FloorDiv(maxY - kHalf, kOne) + 1));
    if (x0 >= x1 || y0 >= y1) return;

    // Edge k faces vertex k and is positive inside. A pixel centre exactly on an edge counts
    // only for top edges (flat, running right) and left edges (running up), hence the bias.
    struct Edge {
        std::int64_t value, stepX, stepY, bias;
    };
    const std::int64_t startX = std::int64_t{x0} * kOne + kHalf, startY = std::int64_t{y0} * kOne + kHalf;
    auto edge = [&](const Vertex& from, const Vertex& to) {
        const std::int64_t dx = to.x - from.x, dy = to.y - from.y;
        // Values are integers, so a bias of -1 turns "at least zero" into "above zero". Two
        // triangles run along a shared edge in opposite directions, so exactly one of them has the
        // bias and a centre on the edge is drawn once.
        const std::int64_t bias = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : -1;
        // The function is linear, so it is evaluated once at the first pixel centre. After that,
        // one pixel right or down is a single addition.
        return Edge{dx * (startY - from.y) - dy * (startX - from.x) + bias, -dy * kOne, dx * kOne, bias};
    };
    // The order matters: the value of the edge facing a corner, divided by the area, is that
    // corner's weight. So e[1] serves b and e[2] serves c below.
    Edge e[3] = {edge(b, c), edge(c, a), edge(a, b)};

    const bool oneColour = a.rgba == b.rgba && a.rgba == c.rgba;
    // If all corners fall on one texel, so does every point between them. With one colour as well,
    // a single source value serves the whole triangle.
    const std::size_t texel = TexelIndex(a.u, a.v);
    const bool oneTexel = texel == TexelIndex(b.u, b.v) && texel == TexelIndex(c.u, c.v);
    const std::uint32_t flatSrc = Modulate(a.rgba, m_texture.texels[texel]);
    const float inverse = 1.0f / static_cast<float>(area);
    float colourA[4], colourB[4], colourC[4];
    for (int ch = 0; ch < 4; ++ch) {
        // B and c are kept as differences from a, so only two weights are needed and a's is
        // implied.
        colourA[ch] = static_cast<float>(Channel(a.rgba, ch));
        colourB[ch] = static_cast<float>(Channel(b.rgba, ch)) - colourA[ch];
        colourC[ch] = static_cast<float>(Channel(c.rgba, ch)) - colourA[ch];
    }

    for (int y = y0; y < y1; ++y) {
        // The edges keep the values at the row's start, while these copies move along the row.
        std::int64_t w0 = e[0].value, w1 = e[1].value, w2 = e[2].value;
        std::uint8_t* at = PixelAt(x0, y);
        for (int x = x0; x < x1; ++x, at += 4, w0 += e[0].stepX, w1 += e[1].stepX, w2 += e[2].stepX) {
            // The combined sign bit is set if any of the three is negative, so one test covers all
            // edges.
            if ((w0 | w1 | w2) < 0) continue;
            std::uint32_t src = flatSrc;
            if (!oneColour || !oneTexel) {
                // The bias is taken off again, since it belongs to the inside test and would skew
                // the weights.
                const float wb = static_cast<float>(w1 - e[1].bias) * inverse;
                const float wc = static_cast<float>(w2 - e[2].bias) * inverse;
                std::uint32_t colour = a.rgba;
                if (!oneColour) {
                    colour = 0;
                    for (int ch = 0; ch < 4; ++ch) {
                        const float value = colourA[ch] + wb * colourB[ch] + wc * colourC[ch];
                        // Adding a half makes the cast round to nearest. The clamp absorbs float
                        // error, so a channel cannot spill into its neighbour.
                        colour |= static_cast<std::uint32_t>(std::clamp(value + 0.5f, 0.0f, 255.0f)) << (8 * ch);
                    }
                }
                std::uint32_t sample = m_texture.texels[texel];
                if (!oneTexel)
                    sample = m_texture.texels[TexelIndex(a.u + wb * (b.u - a.u) + wc * (c.u - a.u),
                                                         a.v + wb * (b.v - a.v) + wc * (c.v - a.v))];
                src = Modulate(colour, sample);
            }
            if (src >> 24 != 0) Store(at, Blend(src, Load(at)));
        }
        // Moves all three edges from the start of this row to the start of the next.
        for (Edge& each : e) each.value += each.stepY;
    }
}

}  // namespace

// Replaces any texture under the same id. Empty images are refused because sampling falls back to
// the last texel, which must exist.
void DrawRasterizer::SetTexture(int id, RgbaImage image)
{
    if (image.width() < 1 || image.height() < 1) throw std::invalid_argument("a texture needs at least one texel");
    Texture texture{image.width(), image.height(), {}};
    texture.texels.resize(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    std::memcpy(texture.texels.data(), image.pixels().data(), image.pixels().size());
    m_textures[id] = std::move(texture);
}

// Stores coverage as white texels with varying alpha, so the colour drawn comes from the vertices
// and Modulate can take its alpha-only path.
void DrawRasterizer::SetAlphaTexture(int id, int width, int height, const std::vector<std::uint8_t>& alpha)
{
    if (width < 1 || height < 1) throw std::invalid_argument("a texture needs at least one texel");
    if (alpha.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("alpha data does not match the texture size");
    Texture texture{width, height, {}};
    texture.texels.reserve(alpha.size());
    for (std::uint8_t value : alpha) texture.texels.push_back(PackRgba(255, 255, 255, value));
    m_textures[id] = std::move(texture);
}

// An unknown id is ignored here, but a later Draw whose command names a removed texture throws.
void DrawRasterizer::RemoveTexture(int id) { m_textures.erase(id); }

// Each command is checked in full before it draws, even if its clip is empty. Commands ahead of a
// faulty one have already reached the target when the exception leaves.
void DrawRasterizer::Draw(const DrawList& list, RgbaImage& target) const
{
    // Shared by all commands so that its storage is reused from one rectangle to the next.
    std::vector<int> columns;
    for (const DrawCommand& command : list.commands) {
        const auto found = m_textures.find(command.texture);
        if (found == m_textures.end())
            throw std::invalid_argument("no texture is registered under id " + std::to_string(command.texture));
        if (command.indexCount % 3 != 0) throw std::invalid_argument("a draw command's index count is not a multiple of 3");
        // Added in 64 bits, so a large offset plus count cannot wrap round and pass the test.
        if (std::uint64_t{command.indexOffset} + command.indexCount > list.indices.size())
            throw std::out_of_range("a draw command runs past the index list");
        const std::uint32_t* indices = list.indices.data() + command.indexOffset;
        for (std::uint32_t i = 0; i < command.indexCount; ++i)
            if (indices[i] >= list.vertices.size()) throw std::out_of_range("a draw command's index runs past the vertex list");

        const Clip clip = ClipOf(command, target);
        if (clip.Empty()) continue;
        CommandDrawer drawer(found->second, target, clip, columns);
        std::array<Vertex, 6> v;
        std::uint32_t i = 0;
        while (i < command.indexCount) {
            bool snapped = true;
            // Looks at two triangles at once while six indices remain. If they form no rectangle,
            // only the first is drawn and the search moves on by three. A lone triangle followed
            // by a quad therefore still gets the fast path for the quad.
            const std::uint32_t take = i + 6 <= command.indexCount ? 6 : 3;
            // Snap stands before the && so that it runs for every vertex, even after one has
            // failed.
            for (std::uint32_t k = 0; k < take; ++k) snapped = Snap(list.vertices[indices[i + k]], v[k]) && snapped;
            if (take == 6 && snapped && drawer.TryRectangle(v)) {
                i += 6;
                continue;
            }
            // A triangle with a position that is no number is dropped.
            bool first = true;
            // Tested again for these three alone, because the earlier result also covers the
            // second triangle, whose bad vertex must not drop this one.
            for (std::uint32_t k = 0; k < 3; ++k) first = Snap(list.vertices[indices[i + k]], v[k]) && first;
            if (first) drawer.Triangle(v[0], v[1], v[2]);
            i += 3;
        }
    }
}

}  // namespace Engine
