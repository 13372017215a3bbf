// The software rasteriser against pixels worked out by hand: blending order, clipping, texture
// sampling, the fill rule on shared edges, and refused draw lists.
#include "platform/gui/DrawRasterizer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Builds small draw lists, rasterises them into a picture and compares the pixels with values
// worked out by hand. ListBuilder turns shapes into vertices, indices and commands under the clip
// and texture set at that moment. The parameterised tests repeat each shape in three forms, so
// quads, single triangles and reversed triangles must give the same picture. The seam tests use
// half-transparent blue to tell one blend from two, and the input tests feed in faulty lists and
// extreme coordinates. A texture has to be registered under kWhite before drawing, since that is
// the id a new ListBuilder uses.
constexpr int kWhite = 1;
constexpr std::uint32_t kBlack = PackRgba(0, 0, 0, 255);
constexpr std::uint32_t kRed = PackRgba(255, 0, 0, 255);
constexpr std::uint32_t kHalfBlue = PackRgba(0, 0, 255, 128);

struct Point {
    float x, y;
};

// How the same shapes reach the rasteriser: quads as GUIs emit them, every triangle in a
// command of its own (so no quad is recognised), or every triangle wound the other way.
enum class Form { Quads, LoneTriangles, ReversedWinding };

// The results become test name suffixes, which googletest limits to letters, digits and
// underscores. A new form needs its own case, as the "?" at the end is not a valid suffix.
std::string FormName(Form form)
{
    switch (form) {
    case Form::Quads: return "Quads";
    case Form::LoneTriangles: return "LoneTriangles";
    case Form::ReversedWinding: return "ReversedWinding";
    }
    return "?";
}

// Clip and Texture apply to shapes added after them; commands already in the list keep what they
// were made with.
class ListBuilder {
public:
    explicit ListBuilder(Form form = Form::Quads) : m_form(form) {}

    void Clip(float x0, float y0, float x1, float y1) { m_clip = {x0, y0, x1, y1}; }
    void Texture(int id) { m_texture = id; }

    // Corners clockwise from the top left, with their texture coordinates.
    void Quad(Point a, Point b, Point c, Point d, std::uint32_t rgba, Point uvA = {0, 0}, Point uvB = {1, 0},
              Point uvC = {1, 1}, Point uvD = {0, 1})
    {
        // Taken before the corners are added, so the indices count from the start of the shared
        // vertex list. A second quad starts at 4.
        const auto base = static_cast<std::uint32_t>(m_list.vertices.size());
        m_list.vertices.push_back({a.x, a.y, uvA.x, uvA.y, rgba});
        m_list.vertices.push_back({b.x, b.y, uvB.x, uvB.y, rgba});
        m_list.vertices.push_back({c.x, c.y, uvC.x, uvC.y, rgba});
        m_list.vertices.push_back({d.x, d.y, uvD.x, uvD.y, rgba});
        // Both triangles share the diagonal from a to c, the edge on which a faulty fill rule
        // would paint pixels twice or leave them out.
        Indices({base, base + 1, base + 2, base, base + 2, base + 3});
    }
    void Rect(float x0, float y0, float x1, float y1, std::uint32_t rgba, Point uv0 = {0, 0}, Point uv1 = {1, 1})
    {
        // uv0 belongs to the top left corner and uv1 to the bottom right, so swapping their x
        // values mirrors the texture.
        Quad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, rgba, uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y});
    }
    void Triangle(DrawVertex a, DrawVertex b, DrawVertex c)
    {
        const auto base = static_cast<std::uint32_t>(m_list.vertices.size());
        m_list.vertices.insert(m_list.vertices.end(), {a, b, c});
        Indices({base, base + 1, base + 2});
    }

    const DrawList& list() const { return m_list; }
    // Writable so that the input tests can damage a list after it was built correctly.
    DrawList& list() { return m_list; }

private:
    void Indices(std::vector<std::uint32_t> indices)
    {
        // Swapping the last two corners of each triangle reverses its winding: 0 1 2, 0 2 3
        // becomes 0 2 1, 0 3 2.
        if (m_form == Form::ReversedWinding)
            for (std::size_t i = 0; i < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
        const bool split = m_form != Form::Quads;
        // Split forms advance three indices at a time, so a quad becomes two commands. Otherwise a
        // single pass takes all six. An empty list never enters the loop, which matters because
        // its step would be 0.
        for (std::size_t i = 0; i < indices.size(); i += split ? 3 : indices.size()) {
            const std::size_t count = split ? 3 : indices.size();
            // The offset is the size of the index list before this command's indices are appended,
            // so it points at the first of them.
            DrawCommand command{m_clip[0], m_clip[1], m_clip[2], m_clip[3], m_texture,
                                static_cast<std::uint32_t>(m_list.indices.size()), static_cast<std::uint32_t>(count)};
            m_list.indices.insert(m_list.indices.end(), indices.begin() + static_cast<long>(i),
                                  indices.begin() + static_cast<long>(i + count));
            m_list.commands.push_back(command);
        }
    }

    Form m_form;
    DrawList m_list;
    // Far wider than any picture here, so without a call to Clip only the picture's own borders
    // cut a shape.
    std::array<float, 4> m_clip = {-1e6f, -1e6f, 1e6f, 1e6f};
    int m_texture = kWhite;
};

class DrawRasterizerTest : public ::testing::TestWithParam<Form> {
protected:
    // A single white texel leaves the vertex colour unchanged wherever it is sampled.
    void SetUp() override { rasterizer.SetTexture(kWhite, RgbaImage(1, 1, 0xffffffffu)); }

    DrawRasterizer rasterizer;
};

// Pixel (5, 5) has its centre on the diagonal of both quads. If both triangles of the blue quad
// painted it, red would fall to about 63 instead of 127.
TEST_P(DrawRasterizerTest, AHalfTransparentQuadBlendsOnceOverAnOpaqueOne)
{
    ListBuilder builder(GetParam());
    builder.Rect(2, 2, 6, 6, kRed);
    builder.Rect(4, 4, 8, 8, kHalfBlue);
    RgbaImage target(10, 10, kBlack);
    rasterizer.Draw(builder.list(), target);

    struct Case {
        int x, y;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {1, 1, kBlack},                          // outside both
        {2, 2, kRed},                            // the top left pixel is in
        {3, 5, kRed},                            // left of the blue quad
        {5, 5, PackRgba(127, 0, 128, 255)},      // 255 * 127/255 red, 255 * 128/255 blue
        {6, 6, PackRgba(0, 0, 128, 255)},        // the red quad's right and bottom edges are out
        {7, 7, PackRgba(0, 0, 128, 255)},
        {8, 8, kBlack},
        {5, 1, kBlack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(target.At(c.x, c.y), c.expected) << "pixel " << c.x << "," << c.y;
}

TEST_P(DrawRasterizerTest, BlendingOverATransparentPictureAddsTheAlphas)
{
    ListBuilder builder(GetParam());
    builder.Rect(0, 0, 2, 1, kHalfBlue);
    builder.Rect(1, 0, 2, 1, PackRgba(255, 255, 255, 64));
    RgbaImage target(2, 1, 0);
    rasterizer.Draw(builder.list(), target);
    // The stored colour is already multiplied by its alpha: 255 * 128/255 gives blue 128 next to
    // alpha 128.
    EXPECT_EQ(target.At(0, 0), PackRgba(0, 0, 128, 128));
    // white at 64 over (0, 0, 128, 128): colour 255*64/255 + c*191/255, alpha 64 + 128*191/255
    EXPECT_EQ(target.At(1, 0), PackRgba(64, 64, 160, 160));
}

TEST_P(DrawRasterizerTest, ATriangleIsClippedToItsCommandsRectangleAndToThePicture)
{
    struct Case {
        float x0, y0, x1, y1;
        // The end values are exclusive, so four zeros describe an empty area.
        int firstX, firstY, endX, endY;  // the clip in pixels
    };
    // In the fractional case the column centres 1.5 and 2.5 lie inside 1.4..3.5, while 3.5 sits on
    // the right border and is out, which leaves columns 1 and 2. For 0.6..3.6 the row centres 1.5,
    // 2.5 and 3.5 are inside, which leaves rows 1 to 3.
    const Case cases[] = {
        {2, 1, 10, 10, 2, 1, 10, 10},
        {-50, -50, 500, 500, 0, 0, 10, 10},   // larger than the picture
        {1.4f, 0.6f, 3.5f, 3.6f, 1, 1, 3, 4}, // pixels whose centres are inside
        {6, 6, 2, 2, 0, 0, 0, 0},             // inverted: nothing
        {20, 20, 30, 30, 0, 0, 0, 0},         // beside the picture
    };
    for (const Case& c : cases) {
        ListBuilder builder(GetParam());
        builder.Clip(c.x0, c.y0, c.x1, c.y1);
        const std::uint32_t green = PackRgba(0, 255, 0, 255);
        // The right angle is at the origin and both legs are 8 long, so the slanted edge is the
        // line x + y = 8 and passes through pixel centres.
        builder.Triangle({0, 0, 0, 0, green}, {8, 0, 0, 0, green}, {0, 8, 0, 0, green});
        RgbaImage target(10, 10, kBlack);
        rasterizer.Draw(builder.list(), target);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                // Centres on the slanted edge (x + y = 7) belong to no top or left edge.
                const bool inside = x + y < 7 && x >= c.firstX && x < c.endX && y >= c.firstY && y < c.endY;
                ASSERT_EQ(target.At(x, y), inside ? green : kBlack)
                    << "pixel " << x << "," << y << " clip " << c.x0 << "," << c.y0 << "-" << c.x1 << "," << c.y1;
            }
    }
}

TEST_P(DrawRasterizerTest, ATexturedQuadSamplesTheNearestTexelTimesTheVertexColour)
{
    const std::uint32_t texels[4] = {kRed, PackRgba(0, 255, 0, 255), PackRgba(0, 0, 255, 128), 0xffffffffu};
    RgbaImage texture(2, 2);
    // Row by row from the top: red and green, then half-transparent blue and white.
    for (int i = 0; i < 4; ++i) texture.Set(i % 2, i / 2, texels[i]);
    rasterizer.SetTexture(7, texture);

    struct Case {
        const char* name;
        Point uv0, uv1;
        std::uint32_t colour;
        std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const std::uint32_t halfBlueOverBlack = PackRgba(0, 0, 128, 255);
    // The tint multiplies colour and alpha before blending. The half-transparent blue texel keeps
    // blue 255 but its alpha drops to 128 * 128/255, about 64, hence blue 64 over black. White
    // becomes (128, 255, 255, 128) and gives (64, 128, 128).
    const Case cases[] = {
        {"plain", {0, 0}, {1, 1}, 0xffffffffu, kRed, PackRgba(0, 255, 0, 255), halfBlueOverBlack, 0xffffffffu},
        {"mirrored", {1, 0}, {0, 1}, 0xffffffffu, PackRgba(0, 255, 0, 255), kRed, 0xffffffffu, halfBlueOverBlack},
        // half red, half alpha: a red texel gives (128, 0, 0, 128), 64 over black
        {"tinted", {0, 0}, {1, 1}, PackRgba(128, 255, 255, 128), PackRgba(64, 0, 0, 255), PackRgba(0, 128, 0, 255),
         PackRgba(0, 0, 64, 255), PackRgba(64, 128, 128, 255)},
        {"outside the texture is clamped", {-1, -1}, {-0.5f, -0.5f}, 0xffffffffu, kRed, kRed, kRed, kRed},
    };
    for (const Case& c : cases) {
        ListBuilder builder(GetParam());
        builder.Texture(7);
        // Pixel 1 has its centre at 1.5/4 = 0.375 of the width and falls in the first of two
        // texels; pixel 2, at 0.625, falls in the second.
        builder.Rect(0, 0, 4, 4, c.colour, c.uv0, c.uv1);
        RgbaImage target(4, 4, kBlack);
        rasterizer.Draw(builder.list(), target);
        // Each texel spans 2 x 2 pixels.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const std::uint32_t expected = y < 2 ? (x < 2 ? c.topLeft : c.topRight) : (x < 2 ? c.bottomLeft : c.bottomRight);
                ASSERT_EQ(target.At(x, y), expected) << c.name << " pixel " << x << "," << y;
            }
    }
}

TEST_P(DrawRasterizerTest, AnAlphaTextureDrawsTheVertexColourAtTheTexelsAlpha)
{
    // Four texels over four pixels, so each pixel reads exactly one alpha value.
    rasterizer.SetAlphaTexture(3, 4, 1, {0, 255, 128, 255});
    ListBuilder builder(GetParam());
    builder.Texture(3);
    builder.Rect(0, 0, 4, 1, PackRgba(255, 255, 0, 255));
    RgbaImage target(4, 1, kBlack);
    rasterizer.Draw(builder.list(), target);
    EXPECT_EQ(target.At(0, 0), kBlack);
    EXPECT_EQ(target.At(1, 0), PackRgba(255, 255, 0, 255));
    // Alpha 128 takes 255 * 128/255 = 128 of the yellow, and the black below adds nothing.
    EXPECT_EQ(target.At(2, 0), PackRgba(128, 128, 0, 255));
    EXPECT_EQ(target.At(3, 0), PackRgba(255, 255, 0, 255));
}

TEST_P(DrawRasterizerTest, ColoursAreInterpolatedAcrossATriangle)
{
    ListBuilder builder(GetParam());
    // Red at the left, blue at the right, on a wide triangle whose centre row runs level.
    builder.Triangle({0, -100, 0, 0, kRed}, {0, 100, 0, 0, kRed}, {100, 0.5f, 0, 0, PackRgba(0, 0, 255, 255)});
    RgbaImage target(100, 1, kBlack);
    rasterizer.Draw(builder.list(), target);
    for (int x : {0, 25, 50, 99}) {
        // For x = 25 this is 0.255, which makes blue about 65 and red about 190.
        const float toBlue = (static_cast<float>(x) + 0.5f) / 100.0f;
        const std::uint32_t pixel = target.At(x, 0);
        // Red is the lowest byte of a packed pixel and blue the third. The tolerance of 1 leaves
        // room for rounding.
        EXPECT_NEAR(static_cast<int>(pixel & 0xff), 255 * (1 - toBlue), 1.0) << x;
        EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xff), 255 * toBlue, 1.0) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DrawRasterizerTest,
                         ::testing::Values(Form::Quads, Form::LoneTriangles, Form::ReversedWinding),
                         [](const ::testing::TestParamInfo<Form>& info) { return FormName(info.param); });

// ---- Shared edges ----

// Whether the centre of pixel (x, y) is strictly inside (1), strictly outside (-1) or on the
// edge (0) of a convex polygon given clockwise on screen.
int Side(const std::vector<Point>& polygon, int x, int y)
{
    // Pixels are judged at their centres, the same points the expected clip and fill results above
    // are based on.
    const double px = x + 0.5, py = y + 0.5;
    int result = 1;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        // With y pointing down, a positive value means the centre is on the inner side of a
        // clockwise edge. For an edge from (0, 0) to (10, 0) and pixel (0, 0) it is 10 * 0.5 = 5.
        const double cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        // One edge with the centre beyond it settles the answer. A zero does not, because a point
        // can lie on the line of one edge and still be outside another, so the loop goes on.
        if (cross < 0) return -1;
        if (cross == 0) result = 0;
    }
    return result;
}

// Every pixel inside took the colour exactly once, every pixel outside none.
void ExpectCoveredOnce(const RgbaImage& target, const std::vector<Point>& polygon, const std::string& name)
{
    // One blend over black gives blue 128. A second would give about 128 + 128 * 127/255 = 192,
    // which matches neither permitted colour.
    const std::uint32_t once = PackRgba(0, 0, 128, 255);
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const std::uint32_t pixel = target.At(x, y);
            ASSERT_TRUE(pixel == kBlack || pixel == once) << name << ": pixel " << x << "," << y << " blended twice";
            const int side = Side(polygon, x, y);
            // Centres exactly on the outline belong to the fill rule, so they may be painted or
            // not, but the check above still forbids painting them twice.
            if (side != 0) {
                ASSERT_EQ(pixel == once, side > 0) << name << ": pixel " << x << "," << y;
            }
        }
}

TEST(DrawRasterizerSeams, TrianglesSharingEdgesNeitherOverlapNorLeaveGaps)
{
    DrawRasterizer rasterizer;
    rasterizer.SetTexture(kWhite, RgbaImage(1, 1, 0xffffffffu));
    struct Case {
        const char* name;
        std::vector<Point> quad;
    };
    // Corners run clockwise and every quad is convex, as Side requires. The second and third quads
    // have edges running through pixel centres, where ties have to be decided; the sliver is less
    // than a pixel high.
    const Case cases[] = {
        {"slanted quad", {{0.3f, 0.7f}, {9.6f, 1.2f}, {8.9f, 9.4f}, {1.1f, 8.8f}}},
        {"quad on pixel centres", {{0.5f, 0.5f}, {8.5f, 0.5f}, {8.5f, 8.5f}, {0.5f, 8.5f}}},
        {"diamond through centres", {{5.5f, 0.5f}, {10.5f, 5.5f}, {5.5f, 10.5f}, {0.5f, 5.5f}}},
        {"thin sliver", {{0.2f, 3.1f}, {11.7f, 3.3f}, {11.7f, 3.9f}, {0.2f, 3.8f}}},
    };
    for (Form form : {Form::Quads, Form::LoneTriangles, Form::ReversedWinding})
        for (const Case& c : cases) {
            ListBuilder builder(form);
            builder.Quad(c.quad[0], c.quad[1], c.quad[2], c.quad[3], kHalfBlue);
            RgbaImage target(12, 12, kBlack);
            rasterizer.Draw(builder.list(), target);
            ExpectCoveredOnce(target, c.quad, c.name + (" as " + FormName(form)));
        }

    // A fan of eight triangles around an inner point, and two rectangles meeting on a column
    // boundary and on a row of pixel centres.
    ListBuilder fan(Form::LoneTriangles);
    const Point centre{6.25f, 5.75f};
    const std::vector<Point> ring = {{1, 1}, {6, 0.5f}, {11, 1}, {11.5f, 6}, {11, 11}, {6, 11.5f}, {1, 11}, {0.5f, 6}};
    // Neighbouring triangles share the edge from the centre to a ring point, and the modulo joins
    // the last triangle to the first, so every inner edge has a triangle on both sides.
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point& a = ring[i];
        const Point& b = ring[(i + 1) % ring.size()];
        fan.Triangle({centre.x, centre.y, 0, 0, kHalfBlue}, {a.x, a.y, 0, 0, kHalfBlue}, {b.x, b.y, 0, 0, kHalfBlue});
    }
    RgbaImage target(12, 12, kBlack);
    rasterizer.Draw(fan.list(), target);
    ExpectCoveredOnce(target, ring, "fan");

    ListBuilder rects;
    // Both rectangles meet at x = 5.5, which runs through the centres of column 5. Those centres
    // are strictly inside the joint outline checked below, so exactly one of the rectangles has to
    // paint each of them.
    rects.Rect(1, 1.5f, 5.5f, 9, kHalfBlue);
    rects.Rect(5.5f, 1.5f, 10, 9, kHalfBlue);
    RgbaImage side(12, 12, kBlack);
    rasterizer.Draw(rects.list(), side);
    ExpectCoveredOnce(side, {{1, 1.5f}, {10, 1.5f}, {10, 9}, {1, 9}}, "rectangles side by side");
}

// ---- Refused and odd input ----

TEST(DrawRasterizerInput, AFaultyCommandThrowsAndLeavesEarlierCommandsDrawn)
{
    DrawRasterizer rasterizer;
    rasterizer.SetTexture(kWhite, RgbaImage(1, 1, 0xffffffffu));
    struct Case {
        const char* name;
        void (*spoil)(DrawList&);
        bool outOfRange;  // else invalid_argument
    };
    // Each Rect makes one command of six indices and four vertices, so the list holds twelve
    // indices and eight vertices. Offset 7 reaches index 13, past the end. Offset 0xfffffffd plus
    // 6 wraps to 3 in 32 bits and would look valid unless the sum is checked in a wider type.
    // Entry 7 is the second index of the second command.
    const Case cases[] = {
        {"unknown texture", [](DrawList& l) { l.commands[1].texture = 42; }, false},
        {"index count not a multiple of three", [](DrawList& l) { l.commands[1].indexCount = 4; }, false},
        {"indices past the list", [](DrawList& l) { l.commands[1].indexOffset = 7; }, true},
        {"offset overflowing", [](DrawList& l) { l.commands[1].indexOffset = 0xfffffffdu; }, true},
        {"vertex past the list", [](DrawList& l) { l.indices[7] = 99; }, true},
    };
    for (const Case& c : cases) {
        ListBuilder builder;
        builder.Rect(0, 0, 1, 1, kRed);
        builder.Rect(1, 0, 2, 1, kRed);
        c.spoil(builder.list());
        RgbaImage target(2, 1, kBlack);
        if (c.outOfRange)
            EXPECT_THROW(rasterizer.Draw(builder.list(), target), std::out_of_range) << c.name;
        else
            EXPECT_THROW(rasterizer.Draw(builder.list(), target), std::invalid_argument) << c.name;
        // Commands are drawn in order, so the first one's pixel stays in the target when the
        // second one throws.
        EXPECT_EQ(target.At(0, 0), kRed) << c.name;
        EXPECT_EQ(target.At(1, 0), kBlack) << c.name;
    }
    // After removal the id counts as unknown, so a list that drew before is now refused.
    rasterizer.RemoveTexture(kWhite);
    ListBuilder builder;
    builder.Rect(0, 0, 1, 1, kRed);
    RgbaImage target(2, 1, kBlack);
    EXPECT_THROW(rasterizer.Draw(builder.list(), target), std::invalid_argument);
}

TEST(DrawRasterizerInput, TexturesOfNoSizeOrTheWrongByteCountAreRefused)
{
    DrawRasterizer rasterizer;
    EXPECT_THROW(rasterizer.SetTexture(1, RgbaImage()), std::invalid_argument);
    // No bytes is the right count for a width of 0, so it is the size itself that has to be
    // refused here.
    EXPECT_THROW(rasterizer.SetAlphaTexture(1, 0, 1, {}), std::invalid_argument);
    // 2 x 2 needs four alpha bytes, and three are given.
    EXPECT_THROW(rasterizer.SetAlphaTexture(1, 2, 2, {1, 2, 3}), std::invalid_argument);
    // A refused texture must not leave its id registered.
    EXPECT_FALSE(rasterizer.HasTexture(1));
}

TEST(DrawRasterizerInput, DegenerateAndFarOutGeometryIsHandledSafely)
{
    DrawRasterizer rasterizer;
    rasterizer.SetTexture(kWhite, RgbaImage(1, 1, 0xffffffffu));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // Each triangle gets a command of its own, so every bad shape is met separately and none may
    // throw or leave a pixel.
    ListBuilder nothing(Form::LoneTriangles);
    nothing.Triangle({1, 1, 0, 0, kRed}, {5, 5, 0, 0, kRed}, {9, 9, 0, 0, kRed});  // no area
    nothing.Triangle({nan, 1, 0, 0, kRed}, {5, 1, 0, 0, kRed}, {1, 9, 0, 0, kRed});
    nothing.Triangle({inf, 1, 0, 0, kRed}, {5, 1, 0, 0, kRed}, {1, 9, 0, 0, kRed});
    // Applies only to the triangle that follows, which would otherwise cover a good part of the
    // picture.
    nothing.Clip(nan, 0, 10, 10);
    nothing.Triangle({0, 0, 0, 0, kRed}, {10, 0, 0, 0, kRed}, {0, 10, 0, 0, kRed});
    RgbaImage target(10, 10, kBlack);
    rasterizer.Draw(nothing.list(), target);
    EXPECT_EQ(target, RgbaImage(10, 10, kBlack));

    // Vertices far beyond any screen still cover it, and a texture coordinate that is no
    // number samples the first texel.
    ListBuilder huge(Form::LoneTriangles);
    // Converting 1e30 to an int is undefined in C++, so the covered area has to be limited to the
    // picture before it becomes pixel numbers. The NaN in the first corner's texture coordinate
    // spreads to the interpolated ones.
    huge.Triangle({-1e30f, -10, nan, 0, kRed}, {1e30f, -10, 0, 0, kRed}, {0, 1e30f, 0, 0, kRed});
    // The target is still all black from the check above, so every red pixel comes from this draw.
    rasterizer.Draw(huge.list(), target);
    EXPECT_EQ(target, RgbaImage(10, 10, kRed));
}

}  // namespace
}  // namespace Engine
