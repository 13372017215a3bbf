// The monospace text layout (lines, shown characters, six vertices per character) and the
// text's geometry rebuild with its mesh modifiers.
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/Font.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/MeshModifier.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLayout.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::TextAnchor;
using Engine::TextGenerationSettings;
using Engine::TextLayout;
using Engine::Vector3;

// Cells of 10 by 20 (font size 20, advance 0.5) in a 100 by 60 rectangle around its pivot.
TextGenerationSettings Cells(TextAnchor anchor = TextAnchor::UpperLeft)
{
    TextGenerationSettings settings;
    settings.fontSize = 20;
    settings.advance = 0.5f;
    settings.textAnchor = anchor;
    settings.rect = Engine::Rect{-50, -30, 100, 60};
    return settings;
}

// The vertices of character n start at 6 * n. The access is checked, so a layout that comes out
// too short throws instead of reading past the end.
Vector3 At(const TextLayout& layout, int vertex) { return layout.verts().at(static_cast<std::size_t>(vertex)).position; }

// The line feed and the space count as characters and get vertices like the rest, so 7 characters
// make 42 and an index into the text stays an index into the vertices. The line feed's cell merely
// has no width.
TEST(TextLayoutTest, LinesStartAfterLineFeedsAndEveryCharacterHasSixVerticesInItsCell)
{
    TextLayout layout;
    layout.Populate("ab\ncd e", Cells());
    ASSERT_EQ(layout.lineCount(), 2);
    EXPECT_EQ(layout.lines()[0].startCharIdx, 0);
    EXPECT_EQ(layout.lines()[1].startCharIdx, 3);
    EXPECT_EQ(layout.lines()[1].topY, 10);
    EXPECT_EQ(layout.characterCount(), 7);
    EXPECT_EQ(layout.characterCountVisible(), 7);
    ASSERT_EQ(layout.verts().size(), 42u);
    // 'a': top left, top right, bottom right twice, bottom left, top left.
    const Vector3 a[6] = {{-50, 30, 0}, {-40, 30, 0}, {-40, 10, 0}, {-40, 10, 0}, {-50, 10, 0}, {-50, 30, 0}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(At(layout, i), a[i]) << i;
    EXPECT_EQ(At(layout, 6 * 2), (Vector3{-30, 30, 0})) << "the line feed sits after 'b'";
    EXPECT_EQ(At(layout, 6 * 2 + 2), (Vector3{-30, 10, 0})) << "and takes no width";
    EXPECT_EQ(At(layout, 6 * 3), (Vector3{-50, 10, 0})) << "'c' opens the second line";
    // 'e' is the fourth cell of its line, so it ends at -50 + 4 * 10 = -10, and the line's bottom
    // is 30 - 2 * 20 = -10.
    EXPECT_EQ(At(layout, 6 * 6 + 3), (Vector3{-10, -10, 0})) << "'e' ends it";
}

TEST(TextLayoutTest, WordsWrapWholeAndTheBlockIsPlacedByItsAnchor)
{
    TextGenerationSettings settings = Cells(TextAnchor::MiddleCenter);
    // Six cells fit across. The nine characters need 90, so the second word moves down as a whole.
    settings.rect = Engine::Rect{-30, -30, 60, 60};
    TextLayout layout;
    layout.Populate("aaaa bbbb", settings);
    ASSERT_EQ(layout.lineCount(), 2);
    EXPECT_EQ(layout.lines()[1].startCharIdx, 5) << "the space stays on the first line";
    // Two lines of 20 in 60: the block's top at 20; widths 50 and 40 centred on 0.
    EXPECT_EQ(At(layout, 0), (Vector3{-25, 20, 0}));
    EXPECT_EQ(At(layout, 6 * 5), (Vector3{-20, 0, 0}));

    // Each line is set against the right edge on its own: 30 - 50 = -20 for the first, whose
    // trailing space counts towards its width. The block of 40 stands on -30, so its top is at 10.
    settings.textAnchor = TextAnchor::LowerRight;
    layout.Populate("aaaa bbbb", settings);
    EXPECT_EQ(At(layout, 0), (Vector3{-20, 10, 0})) << "the bottom line on the rectangle's bottom";
    EXPECT_EQ(At(layout, 6 * 8 + 3), (Vector3{30, -30, 0}));

    settings.horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    layout.Populate("aaaa bbbb", settings);
    EXPECT_EQ(layout.lineCount(), 1);
}

// A line is kept only if it fits in full. In a height of 45 two lines take 40 and a third would
// need 60. The full character count still covers the whole text, while the visible count, the
// lines and the vertices stop at the cut.
TEST(TextLayoutTest, TruncationShowsTheLinesThatFitAndOverflowShowsAll)
{
    TextGenerationSettings settings = Cells();
    settings.rect.height = 45;
    TextLayout layout;
    layout.Populate("a\nb\nc", settings);
    EXPECT_EQ(layout.lineCount(), 2);
    EXPECT_EQ(layout.characterCount(), 5);
    EXPECT_EQ(layout.characterCountVisible(), 4);
    EXPECT_EQ(layout.verts().size(), 24u);

    settings.verticalOverflow = Engine::VerticalWrapMode::Overflow;
    layout.Populate("a\nb\nc", settings);
    EXPECT_EQ(layout.lineCount(), 3);
    EXPECT_EQ(layout.characterCountVisible(), 5);

    settings.verticalOverflow = Engine::VerticalWrapMode::Truncate;
    // Not even the first line is spared: 20 doesn't fit in 10, and the result is an empty layout.
    settings.rect.height = 10;
    layout.Populate("a", settings);
    EXPECT_EQ(layout.lineCount(), 0);
    EXPECT_EQ(layout.characterCountVisible(), 0);
    EXPECT_TRUE(layout.verts().empty());
}

TEST(TextLayoutTest, BestFitTakesTheLargestSizeThatShowsEverything)
{
    TextGenerationSettings settings = Cells();
    settings.rect = Engine::Rect{0, 0, 60, 20};
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 5;
    settings.resizeTextMaxSize = 30;
    TextLayout layout;
    layout.Populate("abcdef", settings);
    EXPECT_EQ(layout.fontSizeUsedForBestFit(), 20);
    EXPECT_EQ(layout.lineCount(), 1);
}

TEST(TextLayoutTest, CharactersAreCodePointsAndBadBytesBecomeReplacements)
{
    // Four bytes make three characters, since the middle two encode a single one.
    EXPECT_EQ(TextLayout::Decode("h\xC3\xA9!"), std::u32string(U"h\u00E9!"));
    // The literal is split because 'b' is a hex digit and would otherwise join the escape before
    // it. The last two bytes begin a three-byte sequence that never ends, and each of them gets
    // its own replacement.
    EXPECT_EQ(TextLayout::Decode("a\xFF" "b\xE2\x82"), std::u32string(U"a\uFFFDb\uFFFD\uFFFD"));
}

TEST(TextLayoutTest, FontsAreReadFromTheirDocument)
{
    const auto decoded = Engine::AssetDecoder::Decode(Engine::AssetType::Font, "Sans", R"({"advance": 0.75})");
    auto* font = dynamic_cast<Engine::Font*>(decoded.asset.get());
    ASSERT_NE(font, nullptr) << decoded.error;
    EXPECT_EQ(font->advance(), 0.75f);
    EXPECT_EQ(Engine::ParseIndexAssetType("Font"), Engine::AssetType::Font);
    // In turn: not an object, an advance of zero, an advance that isn't a number, and broken JSON.
    // All are refused through the result, with no asset and a message, and not by an exception.
    for (const char* bad : {"[]", R"({"advance": 0})", R"({"advance": "wide"})", "{"}) {
        const auto refused = Engine::AssetDecoder::Decode(Engine::AssetType::Font, "Bad", bad);
        EXPECT_EQ(refused.asset, nullptr) << bad;
        EXPECT_FALSE(refused.error.empty()) << bad;
    }
}

// Moves every vertex up by `lift`.
class Lift : public Engine::Component, public Engine::IMeshModifier {
public:
    float lift = 5;
    int calls = 0;
    // Works on the shared corners, four per character, and not on the six-vertex stream. Each
    // vertex is a copy, so it has to be written back to take effect.
    void ModifyMesh(Engine::VertexHelper& vh) override
    {
        ++calls;
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            Engine::UIVertex vertex;
            vh.PopulateUIVertex(vertex, i);
            vertex.position.y += lift;
            vh.SetUIVertex(vertex, i);
        }
    }
};

class TextMeshTest : public EngineTest {};

// The mesh is built when it's asked for. The setters only mark it stale, so the several changes
// before the first mesh() cost one rebuild between them.
TEST_F(TextMeshTest, TheGeometryIsRebuiltOnlyAfterAChangeAndModifiersReshapeIt)
{
    Engine::SceneObject& object = *world().CreateObject("Label");
    auto* rect = object.AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({100, 60});
    auto* text = object.AddComponent<Engine::Text>();
    text->SetFontSize(20);
    text->SetText("ab");
    auto* lift = object.AddComponent<Lift>();

    const Engine::VertexHelper& mesh = text->mesh();
    EXPECT_EQ(text->rebuildCount(), 1);
    ASSERT_EQ(mesh.currentVertCount(), 8) << "four corners per character";
    EXPECT_EQ(mesh.currentIndexCount(), 12);
    std::vector<Engine::UIVertex> stream;
    // The stream follows the indices, so the 8 corners unfold into 12 vertices in the same order
    // as the generator's. The two can then be compared one to one, with the lift as the only
    // difference.
    mesh.GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), text->cachedTextGenerator().verts().size());
    for (std::size_t i = 0; i < stream.size(); ++i) {
        // A copy: the generator keeps the positions as laid out, and modifiers change only the
        // mesh.
        Vector3 laid = text->cachedTextGenerator().verts()[i].position;
        laid.y += 5;
        EXPECT_EQ(stream[i].position, laid) << i;
    }
    (void)text->mesh();
    EXPECT_EQ(text->rebuildCount(), 1) << "nothing changed";

    rect->SetSizeDelta({120, 60});
    (void)text->mesh();
    EXPECT_EQ(text->rebuildCount(), 2) << "the rectangle changed";
    // An advance of 1 makes each cell 20 wide. The rectangle is 120 wide by now and starts at -60,
    // so the first character's top right corner is at -60 + 20 = -40.
    text->SetFont(std::make_shared<Engine::Font>("Wide", 1.0f));
    EXPECT_EQ(text->mesh().vertices()[1].position.x, -40) << "cells as wide as the font size";
    EXPECT_EQ(text->rebuildCount(), 3);

    lift->SetEnabled(false);
    // Marked stale by hand, so the check doesn't depend on whether disabling a modifier does so.
    text->SetVerticesDirty();
    EXPECT_EQ(text->mesh().vertices()[0].position.y, 30) << "a disabled modifier leaves the geometry alone";
    // One call for each of the three rebuilds before it was disabled, and none for the last.
    EXPECT_EQ(lift->calls, 3);
}

}  // namespace
