// Columns from the ordinary layout's lines.
#include "ui/text/TextVirtical.h"

#include "platform/engine/ComponentFields.h"

namespace Quillborne::Framework::UI {

// The ordinary mesh is built first and its quads are then moved one by one, so switching
// m_Virtical off simply leaves the horizontal text.
void TextVirtical::OnPopulateMesh(Engine::VertexHelper& vh)
{
    Text::OnPopulateMesh(vh);
    if (!m_Virtical || !isActiveAndEnabled()) return;

    const int size = fontSize();
    const Engine::Rect rect = GetGenerationSettings().rect;
    lineSpace = textSpace = static_cast<float>(size) * lineSpacing();
    // Font size 20 in a 200 by 100 rectangle gives offsets 90 and 40, half a character in from the
    // right and top edges when the rectangle is centred on the origin. The halving is in whole
    // numbers: size 15 gives 7.
    xOffset = rect.width / 2 - static_cast<float>(size / 2);
    yOffset = rect.height / 2 - static_cast<float>(size / 2);

    const Engine::TextLayout& layout = cachedTextGenerator();
    const auto& lines = layout.lines();
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const int start = lines[line].startCharIdx;
        // Up to the character before the next line's first (the line break stays where it is);
        // on the last line every shown character.
        const int end = line + 1 < lines.size() ? lines[line + 1].startCharIdx - 1 : layout.characterCountVisible();
        for (int c = start; c < end; ++c) modifyText(vh, c, c - start, static_cast<int>(line));
    }
}

void TextVirtical::modifyText(Engine::VertexHelper& vh, int c, int k, int line) const
{
    // Each character owns four vertices, character 3 those from 12 to 15; one without a full quad
    // is skipped.
    if (4 * c + 3 >= vh.currentVertCount()) return;
    Engine::UIVertex corners[4];
    for (int i = 0; i < 4; ++i) vh.PopulateUIVertex(corners[i], 4 * c + i);
    const Engine::Vector3 centre{(corners[0].position.x + corners[2].position.x) / 2,
                                 (corners[0].position.y + corners[2].position.y) / 2,
                                 (corners[0].position.z + corners[2].position.z) / 2};
    const Engine::Vector3 place{xOffset - static_cast<float>(line) * lineSpace, yOffset - static_cast<float>(k) * textSpace, 0};
    for (int i = 0; i < 4; ++i) {
        Engine::Vector3& p = corners[i].position;
        // Moving all four corners by the same amount keeps the glyph's size and shape.
        p = Engine::Vector3{p.x - centre.x + place.x, p.y - centre.y + place.y, p.z - centre.z + place.z};
        vh.SetUIVertex(corners[i], 4 * c + i);
    }
}

void TextVirtical::ApplyFields(const nlohmann::json& fields)
{
    Text::ApplyFields(fields);
    Engine::ComponentFields(fields, *this, "TextVirtical").Read("m_Virtical", m_Virtical);
}

}  // namespace Quillborne::Framework::UI
