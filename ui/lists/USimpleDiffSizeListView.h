// A single column or row of items whose sizes differ per entry: the item template's view
// measures every entry when the data is set or refreshed. Running sums of those sizes give
// each item's place at once and the first entry in view by a binary search.
#pragma once

#include "ui/lists/IUListView.h"

#include <vector>

namespace Quillborne::Framework::UI {

class USimpleDiffSizeListView : public IUListView {
public:
    using IUListView::Init;

    void Init() override;
    int GetMaxShowItemNum() override;
    Engine::Vector2 GetContentSize() override;
    Engine::Vector2 GetItemAnchorPos(int index) override;
    int GetStartIndex() override;
    Engine::SceneObject* GetItemSceneObject(int slot) override { return PooledItem(slot); }
    void HideNonuseableItems() override { m_items.HideFrom(m_shownCount); }
    // The size measured for the entry; (0, 0) for an index without one.
    Engine::Vector2 GetItemSize(int index) override;

    void ApplyFields(const nlohmann::json& fields);

    Alignment alignment() const { return m_alignment; }
    void SetAlignment(Alignment value) { m_alignment = value; }
    // The template's view that measures the entries (a hidden copy kept under the list).
    IUListItemView* itemView() const { return m_itemView.Get(); }

protected:
    void OnDataChanged() override;

private:
    // The sums follow the data, the spacing and the direction they were made with.
    void EnsureMeasured();

    Alignment m_alignment = Alignment::Left;
    Engine::ObjectHandle<IUListItemView> m_itemView;
    std::vector<Engine::Vector2> m_sizes;
    // m_offsets[i]: the sum of (size + spacing) along the axis over the entries before i.
    std::vector<float> m_offsets;
    // m_reach[i]: the running maximum of base + the sum over entries 0 .. i - 1, where base is
    // +P.y (vertical) or -P.x (horizontal): the first entry in view is the first i whose
    // m_reach[i + 1] exceeds the scroll position.
    std::vector<float> m_reach;
    float m_sizeSum = 0;  // the sum of the sizes along the axis
    Layout m_measuredLayout = Layout::Vertical;
    Engine::Vector2 m_measuredSpacing;
};

}  // namespace Quillborne::Framework::UI
