// Breaking text into lines of fixed-width cells and placing them in the rectangle.
#include "platform/engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Slack for sizes that are sums of binary fractions: a line exactly as wide as the rectangle fits.
constexpr float Slack = 1e-3f;

}  // namespace

// Works byte by byte from each lead byte. A bad byte yields one U+FFFD and moves on by one, so
// decoding picks up again at the next valid lead. The output never has more characters than the
// input has bytes.
std::u32string TextLayout::Decode(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        char32_t min = 0;
        if (lead < 0x80) { out += lead; ++i; continue; }
        // The lead byte gives the number of continuation bytes and the top bits. C3 A9 starts with
        // code 3, and then 3 << 6 | 0x29 gives 0xE9. C0 and C1 are left out because they could
        // only start overlong forms.
        if (lead >= 0xC2 && lead <= 0xDF) { extra = 1; code = lead & 0x1Fu; min = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { extra = 2; code = lead & 0x0Fu; min = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { extra = 3; code = lead & 0x07u; min = 0x10000; }
        else { out += U'\uFFFD'; ++i; continue; }
        // The lead and all its continuation bytes must lie within the text, which keeps the reads
        // below in bounds.
        bool valid = text.size() - i > static_cast<std::size_t>(extra);
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
        }
        // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogates and
        // values past the Unicode range are refused too.
        if (!valid || code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += code;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Fills m_lines with start indices only and sets m_visible; Populate adds heights and positions
// later. Each call starts over, so best fit can try one size after another. Empty text still makes
// one line.
bool TextLayout::Break(const std::u32string& chars, int size, const TextGenerationSettings& settings)
{
    const float cell = static_cast<float>(size) * settings.advance;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const int count = static_cast<int>(chars.size());

    m_lines.assign(1, UILineInfo{});
    float width = 0;
    int lastSpace = -1;
    for (int i = 0; i < count; ++i) {
        const char32_t c = chars[static_cast<std::size_t>(i)];
        if (c == U'\n') {
            // The line feed stays with the line it ends, so a text ending in one gets an empty
            // last line.
            m_lines.push_back(UILineInfo{i + 1, 0, 0});
            width = 0;
            lastSpace = -1;
            continue;
        }
        // The check for a width above zero lets a line take at least one character even when a
        // cell is wider than the rectangle.
        if (wrap && width > 0 && width + cell > settings.rect.width + Slack) {
            // Words move whole to the next line; a word longer than the line is cut.
            const int start = lastSpace >= m_lines.back().startCharIdx ? lastSpace + 1 : i;
            m_lines.push_back(UILineInfo{start, 0, 0});
            width = static_cast<float>(i - start) * cell;
            lastSpace = -1;
        }
        width += cell;
        if (c == U' ') lastSpace = i;
    }

    int shown = lineCount();
    const float lineHeight = static_cast<float>(size) * settings.lineSpacing;
    if (settings.verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0) {
        // Only whole lines count: a height of 25 with lines of 10 shows two. Clamping before the
        // cast keeps the value in the range of int, and the result may be zero lines.
        const float fitting = std::floor((settings.rect.height + Slack) / lineHeight);
        shown = static_cast<int>(std::clamp(fitting, 0.0f, static_cast<float>(shown)));
    }
    const bool all = shown == lineCount();
    // Must run before the resize, because it reads the start of the first dropped line. That start
    // equals the number of characters shown.
    m_visible = all ? count : m_lines[static_cast<std::size_t>(shown)].startCharIdx;
    m_lines.resize(static_cast<std::size_t>(shown));
    return all;
}

void TextLayout::Populate(std::string_view text, const TextGenerationSettings& settings)
{
    const std::u32string chars = Decode(text);
    m_characterCount = static_cast<int>(chars.size());
    m_fontSize = std::max(settings.fontSize, 0);
    // Tries sizes from the largest down and falls back to the minimum when none above it fits. A
    // maximum below the minimum is raised to it, so nothing is tried. With vertical overflow Break
    // always succeeds, so the largest size wins.
    if (settings.resizeTextForBestFit) {
        const int low = std::max(settings.resizeTextMinSize, 0);
        m_fontSize = low;
        for (int size = std::max(settings.resizeTextMaxSize, low); size > low; --size) {
            if (!Break(chars, size, settings)) continue;
            m_fontSize = size;
            break;
        }
    }
    (void)Break(chars, m_fontSize, settings);

    // The last Break above ran at the chosen size, so lines, visible count and these measures
    // agree.
    const float size = static_cast<float>(m_fontSize);
    const float cell = size * settings.advance;
    const float lineHeight = size * settings.lineSpacing;
    const Rect& rect = settings.rect;
    const float block = static_cast<float>(lineCount()) * lineHeight;
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, giving row 1
    // and column 2.
    const int row = static_cast<int>(settings.textAnchor) / 3;
    const int column = static_cast<int>(settings.textAnchor) % 3;
    // Y grows upwards. For a rectangle from 0 to 100 and two lines of 20, the block's top is at
    // 100, 70 or 40 for upper, middle or lower.
    const float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + block / 2 : rect.y + block;

    m_verts.clear();
    m_verts.reserve(static_cast<std::size_t>(m_visible) * 6);
    for (int line = 0; line < lineCount(); ++line) {
        UILineInfo& info = m_lines[static_cast<std::size_t>(line)];
        info.height = lineHeight;
        info.topY = top - static_cast<float>(line) * lineHeight;
        // The last shown line ends at m_visible and not at the end of the text, so truncated
        // characters get no vertices.
        const int end = line + 1 < lineCount() ? m_lines[static_cast<std::size_t>(line) + 1].startCharIdx : m_visible;
        // The width is summed first because centring and right alignment need it before the first
        // cell is placed. Trailing spaces count towards it.
        float width = 0;
        for (int i = info.startCharIdx; i < end; ++i)
            if (chars[static_cast<std::size_t>(i)] != U'\n') width += cell;
        float x = column == 0 ? rect.x : column == 1 ? rect.center().x - width / 2 : rect.xMax() - width;
        for (int i = info.startCharIdx; i < end; ++i) {
            // A line feed still emits six vertices, of no width, so the vertices of character i
            // start at 6 * i.
            const float w = chars[static_cast<std::size_t>(i)] == U'\n' ? 0 : cell;
            const Vector3 tl{x, info.topY, 0}, tr{x + w, info.topY, 0};
            const Vector3 br{x + w, info.topY - size, 0}, bl{x, info.topY - size, 0};
            for (const Vector3& corner : {tl, tr, br, br, bl, tl}) m_verts.push_back(UIVertex{corner, settings.color, {}});
            x += w;
        }
    }
}

}  // namespace Engine
