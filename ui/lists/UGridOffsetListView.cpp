#include "ui/lists/UGridOffsetListView.h"

#include "platform/engine/ComponentFields.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

Engine::Vector2 UGridOffsetListView::GetItemAnchorPos(int index)
{
    if (m_layout != Layout::Vertical) return UGridListView::GetItemAnchorPos(index);
    const Engine::Vector2 c = ContentRectSize();
    const Engine::Vector2& s = m_itemSize;
    const Engine::Vector2& p = m_spacing;
    const int perLine = PerLine();
    const int g = index / perLine;
    const int k = index - g * perLine;
    // One item per row has no gap to take the offsets from.
    const float closing = m_numPerRow > 1 ? (m_leftOffset + m_rightOffset) / static_cast<float>(m_numPerRow - 1) : 0.0f;
    const float x = m_leftOffset + (s.x + p.x - closing) * static_cast<float>(k) - (c.x - s.x) / 2;
    const float y = 2 * m_topOffset + c.y / 2 - s.y / 2 - (s.y + p.y) * static_cast<float>(g);
    return Engine::Vector2{x, y} + m_padding;
}

void UGridOffsetListView::ApplyFields(const nlohmann::json& fields)
{
    ApplyBaseFields(fields, "UGridOffsetListView");
    const Engine::ComponentFields read(fields, *this, "UGridOffsetListView");
    read.Read("leftOffset", m_leftOffset);
    read.Read("rightOffset", m_rightOffset);
    read.Read("topOffset", m_topOffset);
}

}  // namespace Quillborne::Framework::UI
