// Renderers of world objects (sprites, meshes, particles) as far as the UI cares: where they
// sort among each other and among canvases (sorting layer, then order), and for a sprite
// renderer the sprite it shows. The stand-in draws nothing.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace Engine {

class Texture2D;
using Sprite = Texture2D;

class Renderer : public Component {
public:
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int value) { m_sortingOrder = value; }
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(std::string value) { m_sortingLayerName = std::move(value); }
    void ApplyFields(const nlohmann::json& fields);

private:
    int m_sortingOrder = 0;
    std::string m_sortingLayerName = "Default";
};

// Shows a part of a texture: the rectangle in texture pixels and the pivot in that rectangle
// (0..1 each way) that sits at the object's position.
class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    const Rect& spriteRect() const { return m_rect; }
    const Vector2& spritePivot() const { return m_pivot; }
    // The whole texture, pivot at its centre.
    void SetSprite(std::shared_ptr<Sprite> sprite);
    void SetSprite(std::shared_ptr<Sprite> sprite, Rect rect, Vector2 pivot);

private:
    std::shared_ptr<Sprite> m_sprite;
    Rect m_rect;
    Vector2 m_pivot{0.5f, 0.5f};
};

}  // namespace Engine
