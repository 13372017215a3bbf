#include "ui/lists/USimpleDiffSizeListView.h"

#include "platform/engine/ComponentFields.h"
#include "ui/lists/IUListItemView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace Quillborne::Framework::UI {

void USimpleDiffSizeListView::Init()
{
    if (m_initialized) return;
    IUListView::Init();
    if (!m_initialized) return;
    m_itemView = Engine::ObjectHandle<IUListItemView>(MakeMeasuringView());
}

void USimpleDiffSizeListView::OnDataChanged()
{
    const std::size_t n = m_lstData ? m_lstData->size() : 0;
    m_sizes.assign(n, Engine::Vector2{});
    if (IUListItemView* view = m_itemView.Get())
        for (std::size_t i = 0; i < n; ++i) m_sizes[i] = view->GetItemSize((*m_lstData)[i]);
    m_offsets.clear();
    EnsureMeasured();
}

void USimpleDiffSizeListView::EnsureMeasured()
{
    const std::size_t n = m_lstData ? m_lstData->size() : 0;
    // A caller that changed the shared list without a refresh: measure what is there now.
    if (m_sizes.size() != n) {
        OnDataChanged();
        return;
    }
    if (m_offsets.size() == n + 1 && m_measuredLayout == m_layout && m_measuredSpacing == m_spacing) return;
    m_measuredLayout = m_layout;
    m_measuredSpacing = m_spacing;
    const float p = Along(m_spacing);
    // The sums are taken in entry order, as a walk over the entries takes them, so that both
    // meet the same values.
    float offset = 0;
    float reach = m_layout == Layout::Vertical ? m_spacing.y : -m_spacing.x;
    float sizes = 0;
    m_offsets.assign(n + 1, 0.0f);
    m_reach.assign(n + 1, reach);
    // The base itself is no entry's total: only the totals after each entry count.
    float highest = -std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        const float s = Along(m_sizes[i]);
        offset += s + p;
        reach += s + p;
        sizes += s;
        highest = std::max(highest, reach);
        m_offsets[i + 1] = offset;
        m_reach[i + 1] = highest;
    }
    m_sizeSum = sizes;
}

int USimpleDiffSizeListView::GetStartIndex()
{
    EnsureMeasured();
    const float pos = ScrollPosition();
    // The first i whose reach exceeds the position; the reach never falls, so a binary search finds it.
    const auto found = std::upper_bound(m_reach.begin() + 1, m_reach.end(), pos);
    if (found == m_reach.end()) return 0;
    return ClampStart(found - (m_reach.begin() + 1));
}

int USimpleDiffSizeListView::GetMaxShowItemNum()
{
    EnsureMeasured();
    const int start = GetStartIndex();
    const float view = Along(m_scrollRectSize);
    const float p = Along(m_spacing);
    float total = 0;
    int taken = 0;
    for (std::size_t i = static_cast<std::size_t>(start); i < m_sizes.size() && total < view; ++i, ++taken)
        total += Along(m_sizes[i]) + p;
    return 1 + taken;
}

Engine::Vector2 USimpleDiffSizeListView::GetContentSize()
{
    EnsureMeasured();
    const std::size_t n = m_sizes.size();
    const float gaps = static_cast<float>(n > 0 ? n - 1 : 0);
    if (m_layout == Layout::Vertical) return {m_scrollRectSize.x, m_sizeSum + m_spacing.y * gaps};
    return {m_sizeSum + m_spacing.x * gaps, m_scrollRectSize.y};
}

Engine::Vector2 USimpleDiffSizeListView::GetItemAnchorPos(int index)
{
    EnsureMeasured();
    const Engine::Vector2 c = ContentRectSize();
    const Engine::Vector2 s = GetItemSize(index);
    const float offset =
        index >= 0 && static_cast<std::size_t>(index) < m_offsets.size() ? m_offsets[static_cast<std::size_t>(index)] : 0.0f;
    if (m_layout == Layout::Vertical) {
        float x = 0;
        if (m_alignment == Alignment::Left) x = -(c.x - s.x) / 2;
        if (m_alignment == Alignment::Right) x = (c.x - s.x) / 2;
        return {x, c.y / 2 - s.y / 2 - offset};
    }
    float y = 0;
    if (m_alignment == Alignment::Top) y = -(c.y - s.y) / 2;
    if (m_alignment == Alignment::Bottom) y = (c.y - s.y) / 2;
    return {s.x / 2 - c.x / 2 + offset, y};
}

Engine::Vector2 USimpleDiffSizeListView::GetItemSize(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_sizes.size()) return {};
    return m_sizes[static_cast<std::size_t>(index)];
}

void USimpleDiffSizeListView::ApplyFields(const nlohmann::json& fields)
{
    ApplyBaseFields(fields, "USimpleDiffSizeListView");
    ReadAlignment(Engine::ComponentFields(fields, *this, "USimpleDiffSizeListView"), m_alignment);
}

}  // namespace Quillborne::Framework::UI
