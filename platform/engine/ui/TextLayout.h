// The text layout of the stand-in: every character takes one fixed-width cell (font size times
// the font's advance wide, the font size high), lines are font size times line spacing apart,
// and the laid-out block is placed in the text's rectangle by its anchor. What the game code
// and the text graphics read of it: the lines (each with its first character), the count of
// characters that are shown, and six vertices per shown character.
//
// Characters are code points of the UTF-8 text; a line feed ends its line and takes a cell of
// no width. Markup is not interpreted: a rich-text tag takes cells like any other characters.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ui/VertexHelper.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    int fontSize = 14;
    float advance = 0.5f;  // cell width per unit of font size
    float lineSpacing = 1;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit: the largest size from maxSize down to minSize at which the whole text is shown.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    Color color{1, 1, 1, 1};
    Rect rect;  // the text's rectangle, in its own space
    bool operator==(const TextGenerationSettings&) const = default;
};

struct UILineInfo {
    int startCharIdx = 0;
    float height = 0;
    float topY = 0;
};

class TextLayout {
public:
    // Lays `text` out afresh.
    void Populate(std::string_view text, const TextGenerationSettings& settings);

    const std::vector<UILineInfo>& lines() const { return m_lines; }
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // Every character of the text, shown or not.
    int characterCount() const { return m_characterCount; }
    // The characters of the lines that fit (all of them unless vertical truncation drops lines).
    int characterCountVisible() const { return m_visible; }
    // Six per shown character in character order: top left, top right, bottom right, bottom
    // right, bottom left, top left.
    const std::vector<UIVertex>& verts() const { return m_verts; }
    // The font size used (best fit may choose a smaller one).
    int fontSizeUsedForBestFit() const { return m_fontSize; }

    // The code points of UTF-8 text; a byte that starts no valid sequence is U+FFFD.
    static std::u32string Decode(std::string_view text);

private:
    // Lines of the characters at `size`; true when all fit in the rectangle's height.
    bool Break(const std::u32string& chars, int size, const TextGenerationSettings& settings);

    std::vector<UILineInfo> m_lines;
    std::vector<UIVertex> m_verts;
    int m_characterCount = 0;
    int m_visible = 0;
    int m_fontSize = 0;
};

}  // namespace Engine
