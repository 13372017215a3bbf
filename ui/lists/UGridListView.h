// A grid of items of one size: as many per row (vertical) or per column (horizontal) as the
// viewport holds, counted at Init.
#pragma once

#include "ui/lists/IUListView.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

class UGridListView : public IUListView {
public:
    using IUListView::Init;

    void Init() override;
    int GetMaxShowItemNum() override;
    Engine::Vector2 GetContentSize() override;
    Engine::Vector2 GetItemAnchorPos(int index) override;
    int GetStartIndex() override;
    Engine::SceneObject* GetItemSceneObject(int slot) override { return PooledItem(slot); }
    void HideNonuseableItems() override { m_items.HideFrom(m_shownCount); }
    Engine::Vector2 GetItemSize(int index) override;

    void ApplyFields(const nlohmann::json& fields);

    int NumPerRow() const { return m_numPerRow; }
    int NumPerColumn() const { return m_numPerColumn; }
    const Engine::Vector2& padding() const { return m_padding; }
    const Engine::Vector2& itemSize() const { return m_itemSize; }

protected:
    // The items of one row (vertical) or column (horizontal) that fit; 0 when none does.
    int FitPerLine() const { return m_layout == Layout::Vertical ? m_numPerRow : m_numPerColumn; }
    // FitPerLine, never below 1 for the division.
    int PerLine() const { return std::max(FitPerLine(), 1); }

    int m_numPerRow = 0;
    int m_numPerColumn = 0;
    Engine::Vector2 m_padding;
    Engine::Vector2 m_itemSize;
};

}  // namespace Quillborne::Framework::UI
