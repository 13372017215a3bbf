// The recycling scroll list: a widget on a scroll view that shows any number of data entries
// with only as many item objects as its viewport holds (plus one row or column), binding them
// again to the entries in view whenever the scroll position changes. The five layouts derive
// from it and give the arithmetic: how many items show, where the first one in view is, how
// big the content is and where each item sits. Main thread only.
#pragma once

#include "kernel/base/EventList.h"
#include "kernel/event/EventArgs.h"
#include "kernel/event/KernelEventArgs.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Signal.h"
#include "ui/lists/ListItemPool.h"
#include "ui/lists/ListLayout.h"
#include "ui/widgets/UIBase.h"

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <memory>
#include <vector>

namespace Engine {
class ComponentFields;
class SceneObjectTemplate;
}

namespace Quillborne::Framework::UI {

class IUListItemView;

class IUListView : public UIBase,
                   public Engine::IPointerClickHandler,
                   public Engine::IBeginDragHandler,
                   public Engine::IEndDragHandler {
public:
    using ListData = std::vector<std::any>;
    using ScrollToArgEvent = EventList<const std::any&, IntEventArgs&>;
    using UIBase::Init;

    ~IUListView() override;

    // ---- Virtual operations, in slot order ----
    // Hit test of a click against the items in view; the first item under the pointer gets OnClick.
    void OnPointerClick(const Engine::PointerEventData& eventData) override;
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;
    // Takes the scroll view, makes the content when it has none, measures the viewport. Runs
    // once, at the first SetData or ResetEmptyData; each layout adds its own measuring.
    virtual void Init();
    virtual void OnClick(int index) { (void)index; }
    virtual void OnProgress(float progress) { (void)progress; }
    // The number of entries; 1 while no data was ever set.
    virtual int GetDataCount();
    virtual int GetMaxShowItemNum() = 0;
    virtual Engine::Vector2 GetContentSize() = 0;
    // Relative to the content's centre, y up.
    virtual Engine::Vector2 GetItemAnchorPos(int index) = 0;
    // In 0 .. data count - 1; 0 for a position before the first or past the last entry.
    virtual int GetStartIndex() = 0;
    virtual Engine::SceneObject* GetItemSceneObject(int slot) = 0;
    virtual void HideNonuseableItems() = 0;
    virtual Engine::Vector2 GetItemSize(int index) = 0;

    // ---- Data ----
    // Null is an empty list. The list keeps the one it is given: a change the caller makes
    // shows at the next RefreshListView.
    void SetData(std::shared_ptr<ListData> lstData);
    void RefreshListView();
    void ResetEmptyData(bool isAlsoResetPosition);
    // Scrolls near a data index and raises ScrollToArgHandler with it.
    void ScrollToCell(int index);
    int GetCurrentShowItemNum();
    Engine::Vector2 GetTopLeftCornerScreenPoint();

    // Index maps between a list shown with `offset` leading entries and its data, clamped to
    // the entries there are.
    int InputFakeClickIndexOutputRealIndex(int indexIn, int offset) const;
    int InputRealIndexOutputFakeClickIndex(int indexIn, int offset) const;

    // Raised by ScrollToCell with no sender and the index, on one reused argument object.
    ScrollToArgEvent& ScrollToArgHandler() { return m_scrollToArgHandler; }

    // ---- Parking (kept for callers: nothing moves the list by itself) ----
    bool IsAutoPark() const { return m_isAutoPark; }
    void IsAutoPark(bool value) { m_isAutoPark = value; }
    // The nearest data index of a scroll fraction; the list stays where it is.
    int MoveToNearestIndex(float percent) const;
    int MoveByIndex(int index) const;
    void Move2Target(float percent, float timeSpeed);
    void MoveToTarget(float percent);

    // ---- Template fields ----
    // "layout" (0 or 1, or "Vertical"/"Horizontal"), "spacing" [x, y], "needMask" and the
    // layout's own fields; "itemTemplate" is the item's object tree, in the template form.
    void ApplyFields(const nlohmann::json& fields);

    Layout layout() const { return m_layout; }
    void SetLayout(Layout value) { m_layout = value; }
    const Engine::Vector2& spacing() const { return m_spacing; }
    void SetSpacing(Engine::Vector2 value) { m_spacing = value; }
    bool needMask() const { return m_needMask; }
    void SetNeedMask(bool value) { m_needMask = value; }
    void SetItemTemplate(std::shared_ptr<Engine::SceneObjectTemplate> itemTemplate);
    const std::shared_ptr<Engine::SceneObjectTemplate>& itemTemplate() const { return m_items.itemTemplate(); }

    bool initialized() const { return m_initialized; }
    Engine::ScrollRect* scrollRect() const { return m_scrollRect.Get(); }
    Engine::RectTransform* content() const { return m_content.Get(); }
    const Engine::Vector2& scrollRectSize() const { return m_scrollRectSize; }
    int lastStartInex() const { return m_lastStartInex; }
    int lstCount() const { return m_lstCount; }
    float itemPercent() const { return m_itemPercent; }
    const std::shared_ptr<ListData>& lstData() const { return m_lstData; }
    // The item objects made so far, one per slot.
    std::vector<Engine::SceneObject*> lstItems() const { return m_items.lstItems(); }
    int IdIndex() const { return m_items.IdIndex(); }

protected:
    void OnDestroy() override;

    // The content's place along the scroll axis: its anchored y for a vertical list, its
    // negated anchored x for a horizontal one.
    float ScrollPosition() const;
    // V, C, P along the scroll axis and across it.
    float Along(const Engine::Vector2& v) const { return m_layout == Layout::Vertical ? v.y : v.x; }
    Engine::Vector2 ContentRectSize() const;
    // The item object of a slot, from the pool, under the content.
    Engine::SceneObject* PooledItem(int slot);
    // Whole part of a quotient as a count: 0 for a non-finite or negative one, and never
    // beyond what an int holds.
    static int WholePart(double value);
    static int CeilPart(double value);
    // A start index below 0 or at or beyond the data count becomes 0.
    int ClampStart(long long index);
    const std::any& DataAt(int index) const;
    void ApplyBaseFields(const nlohmann::json& fields, const char* typeName);
    // "alignment": 0 to 4, or "Left", "Mid", "Right", "Top", "Bottom".
    static void ReadAlignment(const Engine::ComponentFields& read, Alignment& out);
    // After the data was set, emptied or refreshed: a layout that measures its entries does it here.
    virtual void OnDataChanged() {}
    // The size the item template gives for no data, measured on a copy made for the purpose
    // (and destroyed again) under the content.
    Engine::Vector2 MeasureTemplate();
    // A hidden copy of the item template that stays under the list to measure entries.
    IUListItemView* MakeMeasuringView();

    Layout m_layout = Layout::Vertical;
    Engine::Vector2 m_spacing;
    bool m_needMask = false;
    Engine::ObjectHandle<Engine::ScrollRect> m_scrollRect;
    bool m_initialized = false;
    Engine::ObjectHandle<Engine::RectTransform> m_content;
    Engine::Vector2 m_scrollRectSize;
    int m_lastStartInex = 0;
    std::shared_ptr<ListData> m_lstData;
    ScrollToArgEvent m_scrollToArgHandler;
    IntEventArgs m_chosenArg;
    int m_lstCount = 0;
    float m_itemPercent = 0;
    bool m_isAutoPark = false;
    ListItemPool m_items;
    int m_shownCount = 0;

private:
    // A slot's object with the components the refresh sets, looked up again only when the
    // slot's object changes.
    struct SlotCache {
        Engine::ObjectHandle<Engine::SceneObject> object;
        Engine::ObjectHandle<Engine::RectTransform> rect;
        Engine::ObjectHandle<IUListItemView> view;
    };
    void OnValueChanged(Engine::Vector2 normalized);
    // Steps 1 to 5 of a refresh: content size, the items in view bound, the rest hidden, progress.
    void Relayout();
    void Bind(int slot, Engine::SceneObject& object, int index, int shown);
    // Runs Init the first time; false (logged) when the list cannot work (no scroll view).
    bool EnsureInit();

    std::vector<SlotCache> m_slots;
    // During a refresh pass the content's size is read once.
    bool m_inPass = false;
    Engine::Vector2 m_passContentSize;
    Engine::Signal<Engine::Vector2>::Token m_valueChangedToken = 0;
    bool m_loggedNoScrollRect = false;
};

}  // namespace Quillborne::Framework::UI
