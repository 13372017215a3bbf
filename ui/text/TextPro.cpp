// Per-line alignment over the glyphs of the ordinary layout.
#include "ui/text/TextPro.h"

#include "platform/engine/Utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Quillborne::Framework::UI {

namespace {

constexpr std::array<std::pair<AlignType, std::u32string_view>, 3> kTags{{
    {AlignType::Right, TextPro::alignRightString},
    {AlignType::Left, TextPro::alignLeftString},
    {AlignType::Center, TextPro::alignCenterString},
}};
// 16 characters, the length of the centre tag. It bounds how far the scan steps back after a
// removal: a cut at index 20 resumes at 5.
constexpr std::size_t kLongestTag = std::max({TextPro::alignRightString.size(), TextPro::alignLeftString.size(),
                                              TextPro::alignCenterString.size()});

std::string ToUtf8(const std::u32string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) Engine::AppendUtf8(out, c);
    return out;
}

}  // namespace

// Works on decoded characters, not bytes, so that the recorded indices can be compared with the
// layout's character indices.
std::string TextPro::DealWithTextContent(std::string_view content, std::vector<AlignData>& alignDatas)
{
    std::u32string text = Engine::TextLayout::Decode(content);
    std::size_t i = 0;
    while (i < text.size()) {
        bool removed = false;
        if (text[i] == U'<') {
            for (const auto& [type, tag] : kTags) {
                // The >= demands a character after the tag: a text that is nothing but the 14
                // characters of the left tag keeps them.
                if (i + tag.size() >= text.size() || std::u32string_view(text).substr(i, tag.size()) != tag) continue;
                alignDatas.push_back(AlignData{type, static_cast<int>(i), 0, 0, 0});
                text.erase(i, tag.size());
                removed = true;
                break;
            }
        }
        if (!removed) {
            ++i;
            continue;
        }
        // The characters before the cut may open a tag with those after it: look again from
        // the earliest place such a tag could start (index 0 included).
        i = i >= kLongestTag - 1 ? i - (kLongestTag - 1) : 0;
    }
    return ToUtf8(text);
}

void TextPro::RemoveSameAlignData(std::vector<AlignData>& alignDatas) const
{
    const Engine::TextLayout& layout = cachedTextGenerator();
    const auto& lines = layout.lines();
    const int visible = layout.characterCountVisible();
    std::vector<AlignData> kept;
    for (AlignData data : alignDatas) {
        if (lines.empty() || data.startCharIndex >= visible) continue;
        std::size_t line = 0;
        while (line + 1 < lines.size() && lines[line + 1].startCharIdx <= data.startCharIndex) ++line;
        data.lineIndex = static_cast<int>(line);
        data.lineStartCharIndex = lines[line].startCharIdx;
        data.lineEndCharIndex = line + 1 < lines.size() ? lines[line + 1].startCharIdx - 1 : visible;
        const bool taken = std::any_of(kept.begin(), kept.end(), [&](const AlignData& k) { return k.lineIndex == data.lineIndex; });
        if (!taken) kept.push_back(data);
    }
    alignDatas = std::move(kept);
}

void TextPro::OnPopulateMesh(Engine::VertexHelper& vh)
{
    if (!supportRichText()) {
        Text::OnPopulateMesh(vh);
        return;
    }
    std::vector<AlignData> alignDatas;
    // Has to run before RemoveSameAlignData, which reads the layout of the text populated here.
    PopulateText(DealWithTextContent(text(), alignDatas), vh);
    std::vector<Engine::UIVertex> stream;
    vh.GetUIVertexStream(stream);
    vh.Clear();
    RemoveSameAlignData(alignDatas);

    // Lines go to the edges and the centre of the rectangle the layout used, wherever its
    // pivot puts it and wherever the line stood.
    const Engine::Rect rect = GetGenerationSettings().rect;
    for (const AlignData& data : alignDatas) {
        const int start = data.lineStartCharIndex;
        const int end = data.lineEndCharIndex;
        // The stream holds six vertices per character, so an end of 11 needs at least 66. A line
        // with fewer, or without characters, is left where it is.
        if (start >= end || static_cast<std::size_t>(end) * 6 > stream.size()) continue;
        // The fourth vertex of the last character gives the line's right edge and the first vertex
        // of the first character its left one. With end 11 that is vertex 63, within character
        // 10's range of 60 to 65.
        const float xEnd = stream[static_cast<std::size_t>(6 * end - 3)].position.x;
        const float xStart = stream[static_cast<std::size_t>(6 * start)].position.x;
        float shift = 0;
        // For a line from x 10 to 50 in a rectangle from 0 to 100, right shifts by 50, left by -10
        // and centre by 20.
        switch (data.alignType) {
        case AlignType::Right: shift = rect.xMax() - xEnd; break;
        case AlignType::Left: shift = rect.x - xStart; break;
        case AlignType::Center: shift = rect.center().x - (xStart + xEnd) / 2; break;
        }
        // One shift for the whole line keeps the spacing between its characters.
        for (std::size_t v = static_cast<std::size_t>(6 * start); v < static_cast<std::size_t>(6 * end); ++v)
            stream[v].position.x += shift;
    }
    vh.AddUIVertexTriangleStream(stream);
}

}  // namespace Quillborne::Framework::UI
