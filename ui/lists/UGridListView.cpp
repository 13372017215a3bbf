#include "ui/lists/UGridListView.h"

#include "kernel/log/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Quillborne::Framework::UI {

namespace {

// How many items of `size` with `gap` between fit in `room` (a hundredth of an item spare).
int Fit(float room, float size, float gap)
{
    const float step = gap + size;
    if (!(step > 0)) return 0;
    const double fit = (static_cast<double>(room) + gap + 0.01 * size) / step;
    return fit >= 1 ? static_cast<int>(std::min(fit, 1e9)) : 0;
}

}  // namespace

void UGridListView::Init()
{
    if (m_initialized) return;
    IUListView::Init();
    if (!m_initialized) return;
    m_itemSize = MeasureTemplate();
    m_numPerRow = Fit(m_scrollRectSize.x, m_itemSize.x, m_spacing.x);
    m_numPerColumn = Fit(m_scrollRectSize.y, m_itemSize.y, m_spacing.y);
    if (m_numPerRow < 1 || m_numPerColumn < 1) Log::Error("ScrollRect size is too small to contain even one item");
    m_padding = {0, 0};
}

int UGridListView::GetMaxShowItemNum()
{
    const int perLine = FitPerLine();
    const float step = Along(m_itemSize) + Along(m_spacing);
    const int lines = step > 0 ? CeilPart(static_cast<double>(Along(m_scrollRectSize)) / step) + 1 : 1;
    return static_cast<int>(std::min<long long>(static_cast<long long>(perLine) * lines, 1000000000LL));
}

int UGridListView::GetStartIndex()
{
    const int perLine = FitPerLine();
    const float step = Along(m_itemSize) + Along(m_spacing);
    if (!(step > 0) || perLine < 1) return 0;
    return ClampStart(static_cast<long long>(perLine) * WholePart(static_cast<double>(ScrollPosition()) / step));
}

Engine::Vector2 UGridListView::GetContentSize()
{
    const int n = std::max(GetDataCount(), 0);
    const int perLine = FitPerLine();
    // A viewport too small for one item has no lines.
    const int lines = perLine > 0 ? (n + perLine - 1) / perLine : 0;
    const auto count = static_cast<float>(lines);
    const auto gaps = static_cast<float>(lines > 0 ? lines - 1 : 0);
    if (m_layout == Layout::Vertical) return {m_scrollRectSize.x, m_spacing.y * gaps + m_itemSize.y * count};
    return {m_spacing.x * gaps + m_itemSize.x * count, m_scrollRectSize.y};
}

Engine::Vector2 UGridListView::GetItemAnchorPos(int index)
{
    const Engine::Vector2 c = ContentRectSize();
    const Engine::Vector2& s = m_itemSize;
    const Engine::Vector2& p = m_spacing;
    const int perLine = PerLine();
    const int g = index / perLine;
    const int k = index - g * perLine;
    const auto line = static_cast<float>(g);
    const auto across = static_cast<float>(k);
    if (m_layout == Layout::Vertical)
        return Engine::Vector2{(s.x + p.x) * across - (c.x - s.x) / 2, c.y / 2 - s.y / 2 - (s.y + p.y) * line} + m_padding;
    return Engine::Vector2{s.x / 2 - c.x / 2 + (s.x + p.x) * line, c.y / 2 - s.y / 2 - (s.y + p.y) * across} + m_padding;
}

Engine::Vector2 UGridListView::GetItemSize(int) { return m_itemSize; }

void UGridListView::ApplyFields(const nlohmann::json& fields) { ApplyBaseFields(fields, "UGridListView"); }

}  // namespace Quillborne::Framework::UI
