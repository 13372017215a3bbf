#include "ui/lists/USimpleListView.h"

#include "platform/engine/ComponentFields.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

void USimpleListView::Init()
{
    if (m_initialized) return;
    IUListView::Init();
    if (!m_initialized) return;
    m_itemSize = MeasureTemplate();
}

float USimpleListView::Step() const { return Along(m_itemSize) + Along(m_spacing); }

int USimpleListView::GetMaxShowItemNum()
{
    const float step = Step();
    // Items that take no room along the axis: one shows, the rest would lie on it.
    if (!(step > 0)) return 1;
    return CeilPart(static_cast<double>(Along(m_scrollRectSize)) / step) + 1;
}

int USimpleListView::GetStartIndex()
{
    const float step = Step();
    if (!(step > 0)) return 0;
    return ClampStart(WholePart(static_cast<double>(ScrollPosition()) / step));
}

Engine::Vector2 USimpleListView::GetContentSize()
{
    const int n = GetDataCount();
    const auto count = static_cast<float>(n);
    const auto gaps = static_cast<float>(n > 0 ? n - 1 : 0);
    if (m_layout == Layout::Vertical) return {ContentRectSize().x, m_spacing.y * gaps + m_itemSize.y * count};
    return {m_spacing.x * gaps + m_itemSize.x * count, m_scrollRectSize.y};
}

Engine::Vector2 USimpleListView::GetItemAnchorPos(int index)
{
    const Engine::Vector2 c = ContentRectSize();
    const Engine::Vector2& s = m_itemSize;
    const auto i = static_cast<float>(index);
    if (m_layout == Layout::Vertical) {
        float x = 0;
        if (m_alignment == Alignment::Left) x = -(c.x - s.x) / 2;
        if (m_alignment == Alignment::Right) x = (c.x - s.x) / 2;
        return {x, c.y / 2 - s.y / 2 - (s.y + m_spacing.y) * i};
    }
    // Top puts the item at the lower edge of the content and Bottom at the upper one.
    float y = 0;
    if (m_alignment == Alignment::Top) y = -(c.y - s.y) / 2;
    if (m_alignment == Alignment::Bottom) y = (c.y - s.y) / 2;
    return {s.x / 2 - c.x / 2 + (s.x + m_spacing.x) * i, y};
}

Engine::Vector2 USimpleListView::GetItemSize(int) { return m_itemSize; }

void USimpleListView::ApplyFields(const nlohmann::json& fields)
{
    ApplyBaseFields(fields, "USimpleListView");
    ReadAlignment(Engine::ComponentFields(fields, *this, "USimpleListView"), m_alignment);
}

}  // namespace Quillborne::Framework::UI
