// Texts: their layout settings, the rebuild of their geometry and their template fields.
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Font.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/MeshModifier.h"
#include "platform/engine/ui/RectTransform.h"

namespace Engine {

// Only stores the text. No dirty flag is needed, because mesh() compares it with the text of the
// last build and rebuilds on a difference.
void Text::SetText(std::string value) { m_text = std::move(value); }

void Text::SetFont(std::shared_ptr<Font> font) { m_font = std::move(font); }

// Collects everything the layout depends on into one comparable value. Without a RectTransform on
// the object, the rectangle keeps its default.
TextGenerationSettings Text::GetGenerationSettings() const
{
    TextGenerationSettings settings;
    settings.fontSize = m_fontSize;
    settings.advance = m_font ? m_font->advance() : Font::DefaultAdvance;
    settings.lineSpacing = m_lineSpacing;
    settings.textAnchor = m_alignment;
    settings.horizontalOverflow = m_horizontalOverflow;
    settings.verticalOverflow = m_verticalOverflow;
    settings.resizeTextForBestFit = m_bestFit;
    settings.resizeTextMinSize = m_minSize;
    settings.resizeTextMaxSize = m_maxSize;
    settings.color = color();
    if (const RectTransform* rect = sceneObject().GetComponent<RectTransform>()) settings.rect = rect->rect();
    return settings;
}

const VertexHelper& Text::mesh()
{
    // Besides the flag, the inputs are compared with those of the last build. This catches changes
    // that no setter here announces, such as a resized rectangle or a new colour. The reference
    // returned is to m_mesh, whose contents the next rebuild replaces.
    if (m_dirty || m_builtText != m_text || m_builtFont != m_font || !(GetGenerationSettings() == m_builtSettings)) Rebuild();
    return m_mesh;
}

void Text::Rebuild()
{
    // The inputs are recorded and the flag cleared before any modifier runs. Text that a modifier
    // changes during the rebuild then differs from the record, and the next mesh() call rebuilds
    // again.
    m_builtSettings = GetGenerationSettings();
    m_builtText = m_text;
    m_builtFont = m_font;
    m_dirty = false;
    ++m_rebuilds;

    // Modifiers work in turn on this one helper, so each sees the result of those before it, and
    // m_mesh is replaced only at the end.
    VertexHelper vh;
    OnPopulateMesh(vh);
    for (IMeshModifier* modifier : sceneObject().GetComponents<IMeshModifier>()) {
        // A modifier that is not a Component has no enabled state to ask for, so it runs on every
        // rebuild.
        const auto* component = dynamic_cast<const Component*>(modifier);
        if (component && !component->isActiveAndEnabled()) continue;
        InvokeGuarded("Mesh modifier", [&] { modifier->ModifyMesh(vh); });
    }
    m_mesh = std::move(vh);
}

void Text::OnPopulateMesh(VertexHelper& vh) { PopulateText(m_text, vh); }

// Lays out the content it is given, which need not be m_text, and leaves the result in m_layout as
// well as in the helper.
void Text::PopulateText(std::string_view content, VertexHelper& vh)
{
    m_layout.Populate(content, GetGenerationSettings());
    const std::vector<UIVertex>& verts = m_layout.verts();
    // Indices 3 and 5 repeat corners 2 and 0, so 0, 1, 2 and 4 are the four distinct ones. Two
    // characters give 12 layout vertices, and 8 vertices with 12 indices in the mesh.
    for (std::size_t glyph = 0; glyph + 6 <= verts.size(); glyph += 6) {
        // The six of a glyph are top left, top right, bottom right (twice), bottom left, top left.
        const UIVertex quad[4] = {verts[glyph], verts[glyph + 1], verts[glyph + 2], verts[glyph + 4]};
        vh.AddUIVertexQuad(quad);
    }
}

// Values go straight into the members without marking the mesh dirty. The comparison in mesh()
// notices those that reach the generation settings.
void Text::ApplyFields(const nlohmann::json& fields)
{
    Graphic::ApplyFields(fields);
    const ComponentFields read(fields, *this, "Text");
    read.Read("text", m_text);
    read.Read("fontSize", m_fontSize);
    // Neither this nor the font style enters the generation settings, so the layout does not
    // depend on them.
    read.Read("supportRichText", m_richText);
    read.Read("fontStyle", m_fontStyle,
              {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}, {"Italic", FontStyle::Italic},
               {"BoldAndItalic", FontStyle::BoldAndItalic}});
    read.Read("alignment", m_alignment,
              {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
               {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
               {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
               {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
               {"LowerRight", TextAnchor::LowerRight}});
    read.Read("horizontalOverflow", m_horizontalOverflow,
              {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    read.Read("verticalOverflow", m_verticalOverflow,
              {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
    read.Read("lineSpacing", m_lineSpacing);
    read.Read("resizeTextForBestFit", m_bestFit);
    read.Read("resizeTextMinSize", m_minSize);
    read.Read("resizeTextMaxSize", m_maxSize);
}

}  // namespace Engine
