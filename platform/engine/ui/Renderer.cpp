// Renderers: template fields and the sprite a sprite renderer shows.
#include "platform/engine/ui/Renderer.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/assets/Texture2D.h"

namespace Engine {

// Reads a renderer's sorting fields from template JSON and sets a sprite renderer's sprite,
// rectangle and pivot together. The one-argument SetSprite works out the whole-texture rectangle
// and passes it to the full form.
void Renderer::ApplyFields(const nlohmann::json& fields)
{
    const ComponentFields read(fields, *this, "Renderer");
    read.Read("sortingOrder", m_sortingOrder);
    read.Read("sortingLayerName", m_sortingLayerName);
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite)
{
    // The size is taken before the next line moves the pointer away; a null sprite gets a default
    // rectangle.
    const Rect whole = sprite ? Rect{0, 0, static_cast<float>(sprite->width()), static_cast<float>(sprite->height())} : Rect{};
    SetSprite(std::move(sprite), whole, {0.5f, 0.5f});
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite, Rect rect, Vector2 pivot)
{
    m_sprite = std::move(sprite);
    m_rect = rect;
    m_pivot = pivot;
}

}  // namespace Engine
