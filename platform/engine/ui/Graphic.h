// The drawable UI elements: a graphic has a colour and may take pointer raycasts; images show
// a sprite (a texture asset), raw images a texture, texts a string. The stand-in draws
// nothing; what the raycaster and the game code read is kept.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class Camera;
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
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float value);  // clamped to [0, 1]
    void ApplyFields(const nlohmann::json& fields);

private:
    std::shared_ptr<Sprite> m_sprite;
    float m_fillAmount = 1;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture2D> texture) { m_texture = std::move(texture); }

private:
    std::shared_ptr<Texture2D> m_texture;
};

class Text : public Graphic {
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string value) { m_text = std::move(value); }
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int value) { m_fontSize = value; }
    // Whether markup tags in the text are read as styling; off, they show as written, so a
    // text from outside cannot restyle or hide what is around it.
    bool supportRichText() const { return m_richText; }
    void SetSupportRichText(bool value) { m_richText = value; }
    void ApplyFields(const nlohmann::json& fields);

private:
    std::string m_text;
    int m_fontSize = 14;
    bool m_richText = true;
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
