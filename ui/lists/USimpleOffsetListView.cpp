/*
 * Spreads the items of the simple list over the room a clamped scroll view has left. The base
 * class supplies content size and positions, and the overrides here adjust them; with any other
 * movement type the base positions stand.
 */
#include "ui/lists/USimpleOffsetListView.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

Engine::Vector2 USimpleOffsetListView::GetContentSize()
{
    const Engine::Vector2 size = USimpleListView::GetContentSize();
    if (m_layout == Layout::Vertical) return {m_scrollRectSize.x, size.y};
    return size;
}

Engine::Vector2 USimpleOffsetListView::GetItemAnchorPos(int index)
{
    Engine::Vector2 at = USimpleListView::GetItemAnchorPos(index);
    const Engine::ScrollRect* scroll = m_scrollRect.Get();
    // One entry has no gap to spread over.
    if (scroll == nullptr || scroll->movementType() != Engine::ScrollRect::MovementType::Clamped || m_lstCount <= 1)
        return at;
    const auto* rect = scroll->sceneObject().GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return at;
    // With a width of 490 and 4 items of 100, 90 is left for 3 gaps: index 2 moves by 60, index 0
    // stays. Items too large for the room give a negative share and draw together. Vertical
    // subtracts, as its items run towards smaller y.
    const Engine::Vector2 r = rect->rect().size();
    const auto count = static_cast<float>(m_lstCount);
    const auto gaps = static_cast<float>(m_lstCount - 1);
    const auto i = static_cast<float>(index);
    if (m_layout == Layout::Horizontal)
        at.x += (r.x - m_itemSize.x * count) / gaps * i;
    else
        at.y -= (r.y - m_itemSize.y * count) / gaps * i;
    return at;
}

void USimpleOffsetListView::ApplyFields(const nlohmann::json& fields)
{
    ApplyBaseFields(fields, "USimpleOffsetListView");
    ReadAlignment(Engine::ComponentFields(fields, *this, "USimpleOffsetListView"), m_alignment);
}

}  // namespace Quillborne::Framework::UI
