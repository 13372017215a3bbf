// A single column (vertical) or row (horizontal) of items of one size, measured on the item
// template at Init.
#pragma once

#include "ui/lists/IUListView.h"

namespace Quillborne::Framework::UI {

class USimpleListView : public IUListView {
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

    // "alignment" besides the list's fields.
    void ApplyFields(const nlohmann::json& fields);

    Alignment alignment() const { return m_alignment; }
    void SetAlignment(Alignment value) { m_alignment = value; }
    const Engine::Vector2& itemSize() const { return m_itemSize; }

protected:
    // S + P along the scroll axis.
    float Step() const;

    Alignment m_alignment = Alignment::Left;
    Engine::Vector2 m_itemSize;
};

}  // namespace Quillborne::Framework::UI
