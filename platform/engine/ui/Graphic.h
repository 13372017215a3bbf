// The drawable UI elements: a graphic has a colour and may take pointer raycasts; images show
// a sprite (a texture asset), raw images a texture, texts a string. The stand-in draws
// nothing; what the raycaster and the game code read is kept.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/TextLayout.h"
#include "platform/engine/ui/VertexHelper.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class Camera;
class Font;
class Material;
class Texture2D;
using Sprite = Texture2D;

class Graphic : public Component {
public:
    const Color& color() const { return m_color; }
    void SetColor(Color value) { m_color = value; }
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    // A further test of a hit inside the rectangle (a spotlight mask lets clicks through
    // only in its hole). Empty: every point inside the rectangle hits.
    using RaycastFilter = std::function<bool(const Vector2& screenPoint, const Camera* eventCamera)>;
    void SetRaycastFilter(RaycastFilter filter) { m_filter = std::move(filter); }
    // Inside the rectangle and passed by the filter (the raycaster also checks the rest).
    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const;
    // The material it draws with; null: the toolkit's default.
    const std::shared_ptr<Material>& material() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

    void ApplyFields(const nlohmann::json& fields);

private:
    Color m_color{1, 1, 1, 1};
    bool m_raycastTarget = true;
    RaycastFilter m_filter;
    std::shared_ptr<Material> m_material;
};

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    // Shown instead of sprite() while set; reads as sprite() when none is.
    const std::shared_ptr<Sprite>& overrideSprite() const { return m_overrideSprite ? m_overrideSprite : m_sprite; }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite) { m_overrideSprite = std::move(sprite); }
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float value);  // clamped to [0, 1]
    void ApplyFields(const nlohmann::json& fields);

private:
    std::shared_ptr<Sprite> m_sprite;
    std::shared_ptr<Sprite> m_overrideSprite;
    float m_fillAmount = 1;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture2D> texture) { m_texture = std::move(texture); }

private:
    std::shared_ptr<Texture2D> m_texture;
};

// A text: its string and the settings of its layout (TextLayout.h). Its geometry is rebuilt
// when it is read after a change (text, settings, rectangle, colour) or after
// SetVerticesDirty: OnPopulateMesh makes it (derived texts replace that step), then every
// active mesh modifier of the object reshapes it.
class Text : public Graphic {
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string value);
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int value) { m_fontSize = value; }
    // Whether markup tags in the text are read as styling; off, they show as written, so a
    // text from outside cannot restyle or hide what is around it.
    bool supportRichText() const { return m_richText; }
    void SetSupportRichText(bool value) { m_richText = value; }
    // None: cells of Font::DefaultAdvance.
    const std::shared_ptr<Font>& font() const { return m_font; }
    void SetFont(std::shared_ptr<Font> font);
    FontStyle fontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle value) { m_fontStyle = value; }
    bool resizeTextForBestFit() const { return m_bestFit; }
    void SetResizeTextForBestFit(bool value) { m_bestFit = value; }
    int resizeTextMinSize() const { return m_minSize; }
    void SetResizeTextMinSize(int value) { m_minSize = value; }
    int resizeTextMaxSize() const { return m_maxSize; }
    void SetResizeTextMaxSize(int value) { m_maxSize = value; }
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor value) { m_alignment = value; }
    bool alignByGeometry() const { return m_alignByGeometry; }
    void SetAlignByGeometry(bool value) { m_alignByGeometry = value; }
    HorizontalWrapMode horizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode value) { m_horizontalOverflow = value; }
    VerticalWrapMode verticalOverflow() const { return m_verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode value) { m_verticalOverflow = value; }
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float value) { m_lineSpacing = value; }

    // The settings the layout takes now, for the rectangle of the object.
    TextGenerationSettings GetGenerationSettings() const;
    // The layout of the last rebuild.
    const TextLayout& cachedTextGenerator() const { return m_layout; }
    // The geometry, rebuilt first when something changed since the last rebuild.
    const VertexHelper& mesh();
    // Rebuilds now.
    void Rebuild();
    // The next read of the geometry rebuilds it (a modifier changed how it reshapes).
    void SetVerticesDirty() { m_dirty = true; }
    // How many times the geometry was rebuilt.
    int rebuildCount() const { return m_rebuilds; }

    void ApplyFields(const nlohmann::json& fields);

protected:
    // The text's own geometry: one quad per shown character of the layout of text().
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Lays `content` out with the current settings into the cached layout, and adds its quads.
    void PopulateText(std::string_view content, VertexHelper& vh);

private:
    std::string m_text;
    int m_fontSize = 14;
    bool m_richText = true;
    std::shared_ptr<Font> m_font;
    FontStyle m_fontStyle = FontStyle::Normal;
    bool m_bestFit = false;
    int m_minSize = 10;
    int m_maxSize = 40;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_alignByGeometry = false;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Truncate;
    float m_lineSpacing = 1;

    TextLayout m_layout;
    VertexHelper m_mesh;
    // What the last rebuild was made from.
    std::string m_builtText;
    TextGenerationSettings m_builtSettings;
    std::shared_ptr<Font> m_builtFont;
    bool m_dirty = true;
    int m_rebuilds = 0;
};

// A 3D text mesh (world-space text).
class TextMesh : public Component {
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string value) { m_text = std::move(value); }
    const Color& color() const { return m_color; }
    void SetColor(Color value) { m_color = value; }

private:
    std::string m_text;
    Color m_color{1, 1, 1, 1};
};

// Clips its children to its own graphic.
class Mask : public Component {
public:
    bool showMaskGraphic() const { return m_show; }
    void SetShowMaskGraphic(bool value) { m_show = value; }

private:
    bool m_show = true;
};

}  // namespace Engine
