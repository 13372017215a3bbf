// The list base: initialisation on the scroll view, data, the refresh that binds the items in
// view, scrolling to a cell, the click hit test and the index maps.
#include "ui/lists/IUListView.h"

#include "kernel/log/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/lists/IUListItemView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace Quillborne::Framework::UI {

namespace {

constexpr float kLowThreshold = 0.18f;
constexpr float kHighThreshold = 0.82f;
const Engine::Vector2 kTopLeft{0, 1};
const Engine::Vector2 kCentre{0.5f, 0.5f};

// A field given either by one of the choices' names or by its position among them; another
// number is refused as not `expected`.
template <class E>
void ReadNamedOrNumbered(const Engine::ComponentFields& read, const char* name, E& out,
                         std::initializer_list<std::pair<const char*, E>> choices, const char* expected)
{
    // A missing field leaves `out` at the value it had, and so does a number outside the choices,
    // which is also refused. With two choices, 1 gives the second one and 2 is refused.
    const nlohmann::json* value = read.Find(name);
    if (value == nullptr) return;
    if (value->is_string()) {
        read.Read(name, out, choices);
        return;
    }
    int number = 0;
    if (!read.Read(name, number)) return;
    if (number >= 0 && static_cast<std::size_t>(number) < choices.size())
        out = (choices.begin() + number)->second;
    else
        read.Refuse(name, expected);
}

}  // namespace

// OnDestroy unsubscribes too; doing it here as well covers a list that goes away without that
// call. The handle is tested because the scroll view may be gone first.
IUListView::~IUListView()
{
    if (Engine::ScrollRect* scroll = m_scrollRect.Get()) scroll->onValueChanged().Remove(m_valueChangedToken);
}

void IUListView::OnDestroy()
{
    if (Engine::ScrollRect* scroll = m_scrollRect.Get()) scroll->onValueChanged().Remove(m_valueChangedToken);
    m_valueChangedToken = 0;
}

// ---- Initialisation ----

void IUListView::Init()
{
    // Without a ScrollRect the list stays uninitialised, so the next EnsureInit tries again, while
    // the error is logged a single time. After a success this returns at once, so the layout and
    // mask fields have to be in place before then.
    if (m_initialized) return;
    auto* scroll = sceneObject().GetComponent<Engine::ScrollRect>();
    if (scroll == nullptr) {
        if (!m_loggedNoScrollRect) Log::Error("IUListView " + sceneObject().name() + ": no ScrollRect on the list object");
        m_loggedNoScrollRect = true;
        return;
    }
    m_scrollRect = Engine::ObjectHandle<Engine::ScrollRect>(scroll);
    // Held weakly: the scroll view may outlive the list.
    const Engine::ObjectHandle<IUListView> self(this);
    m_valueChangedToken = scroll->onValueChanged().Add([self](Engine::Vector2 normalized) {
        if (IUListView* list = self.Get()) list->OnValueChanged(normalized);
    });
    scroll->SetVertical(m_layout == Layout::Vertical);
    scroll->SetHorizontal(m_layout == Layout::Horizontal);
    // Content that the scroll view already has keeps its anchors and pivot; content made here is
    // pinned to the list's top-left corner.
    if (Engine::RectTransform* content = scroll->content()) {
        m_content = Engine::ObjectHandle<Engine::RectTransform>(content);
    } else {
        Engine::SceneObject* object = sceneObject().GetWorld().CreateObject("content");
        object->SetLayer(sceneObject().layer());
        object->SetParent(&sceneObject());
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->SetPivot(kTopLeft);
        rect->SetAnchorMin(kTopLeft);
        rect->SetAnchorMax(kTopLeft);
        rect->SetAnchoredPosition({0, 0});
        object->transform().SetLocalScale({1, 1, 1});
        scroll->SetContent(rect);
        m_content = Engine::ObjectHandle<Engine::RectTransform>(rect);
    }
    if (const auto* own = sceneObject().GetComponent<Engine::RectTransform>()) m_scrollRectSize = own->rect().size();
    if (m_needMask) {
        // The image is put on the object before the mask. Its colour is black with an alpha of
        // 5/255, about 0.02, so it is barely visible; an image that was already there is
        // recoloured as well.
        auto* image = sceneObject().GetComponent<Engine::Image>();
        if (image == nullptr) image = sceneObject().AddComponent<Engine::Image>();
        if (image) image->SetColor({0, 0, 0, 5.0f / 255.0f});
        if (!sceneObject().GetComponent<Engine::Mask>()) (void)sceneObject().AddComponent<Engine::Mask>();
    }
    m_initialized = true;
}

bool IUListView::EnsureInit()
{
    if (!m_initialized) Init();
    // Both parts matter: if the content is lost after initialisation, Init does not run again to
    // replace it, and callers have to stop here.
    return m_initialized && m_content;
}

// ---- Data ----

int IUListView::GetDataCount() { return m_lstData ? static_cast<int>(m_lstData->size()) : 1; }

void IUListView::SetData(std::shared_ptr<ListData> lstData)
{
    if (!EnsureInit()) return;
    // A null list becomes an empty one, because Relayout and RefreshListView do nothing while
    // m_lstData is null. The vector is shared with the caller, not copied, so it must not be
    // changed while items are being bound.
    m_lstData = lstData ? std::move(lstData) : std::make_shared<ListData>();
    m_lstCount = static_cast<int>(m_lstData->size());
    // The share of the scroll range between two neighbouring entries: 5 entries give 1/4 = 0.25.
    // One entry or none has no such step, and the test keeps the division from being by zero.
    m_itemPercent = m_lstCount > 1 ? 1.0f / static_cast<float>(m_lstCount - 1) : 0.0f;
    // The hook runs before the layout, so whatever a derived list updates in it is already in
    // force when sizes and places are asked for.
    OnDataChanged();
    Relayout();
}

void IUListView::RefreshListView()
{
    if (!m_initialized || !m_lstData) return;
    OnDataChanged();
    Relayout();
}

void IUListView::ResetEmptyData(bool isAlsoResetPosition)
{
    if (!EnsureInit()) return;
    // Measured again, since the list's rectangle may have changed since Init.
    if (const auto* own = sceneObject().GetComponent<Engine::RectTransform>()) m_scrollRectSize = own->rect().size();
    m_lstData = std::make_shared<ListData>();
    m_lstCount = 0;
    m_itemPercent = 0;
    OnDataChanged();
    Relayout();
    if (isAlsoResetPosition) {
        Engine::RectTransform* content = m_content.Get();
        content->SetPivot(kTopLeft);
        content->SetAnchorMin(kTopLeft);
        content->SetAnchorMax(kTopLeft);
        content->SetAnchoredPosition({0, 0});
    }
}

int IUListView::GetCurrentShowItemNum()
{
    // Needed because GetDataCount answers 1 while there is no data. Otherwise the count is what is
    // left from the start index on: 20 entries, start 17 and room for 6 give 3. A start past the
    // end gives 0, not a negative number.
    if (!m_lstData) return 0;
    return std::max(0, std::min(GetMaxShowItemNum(), GetDataCount() - GetStartIndex()));
}

void IUListView::Relayout()
{
    Engine::RectTransform* content = m_content.Get();
    if (content == nullptr || !m_lstData) return;
    // The size goes first: the places and the size kept for the pass below depend on it.
    content->SetSizeDelta(GetContentSize());
    const int start = std::max(GetStartIndex(), 0);
    int num = GetCurrentShowItemNum();
    {
        // The content keeps its size while the items are placed: each place reads it once.
        m_passContentSize = content->rect().size();
        // While this is set, ContentRectSize returns the kept size instead of asking the rectangle
        // for each item. PassEnd clears it on every way out of the block, an exception included;
        // left set, it would make later calls use an old size.
        m_inPass = true;
        struct PassEnd {
            bool& inPass;
            ~PassEnd() { inPass = false; }
        } passEnd{m_inPass};
        for (int i = 0; i < num; ++i) {
            Engine::SceneObject* object = GetItemSceneObject(i);
            // A slot without an object ends the pass, and the shown count falls to the i slots
            // bound so far.
            if (object == nullptr) {
                num = i;
                break;
            }
            Bind(i, *object, start + i, num);
        }
    }
    m_shownCount = num;
    HideNonuseableItems();
    // Progress of the first shown entry, from above 0 up to 1. With 20 entries and room for 6,
    // this is 16: start 0 gives 1/16 and start 15 gives 1. If all entries fit, it is held at 1, so
    // the progress is 1 from the start.
    const int room = std::max(GetDataCount() - GetMaxShowItemNum() + 2, 1);
    OnProgress(std::clamp(static_cast<float>(start + 1) / static_cast<float>(room), 0.0f, 1.0f));
}

void IUListView::Bind(int slot, Engine::SceneObject& object, int index, int shown)
{
    // The cache is kept per slot because binding is repeated at each scroll event. The component
    // lookups are done again only when the slot holds a different object.
    if (static_cast<std::size_t>(slot) >= m_slots.size()) m_slots.resize(static_cast<std::size_t>(slot) + 1);
    SlotCache& cache = m_slots[static_cast<std::size_t>(slot)];
    if (cache.object.Get() != &object) {
        cache.object = object.Handle();
        cache.rect = Engine::ObjectHandle<Engine::RectTransform>(object.GetComponent<Engine::RectTransform>());
        cache.view = Engine::ObjectHandle<IUListItemView>(object.GetComponent<IUListItemView>());
    }
    Engine::SceneObject& parent = m_content->sceneObject();
    if (object.Parent() != &parent) object.SetParent(&parent);
    Engine::Transform& transform = object.transform();
    if (Engine::RectTransform* rect = cache.rect.Get()) {
        // Anchors and pivot are set to the centre because GetItemAnchorPos measures from the
        // content's centre to the item's centre. OnPointerClick relies on the same convention, so
        // the two have to change together.
        rect->SetAnchorMin(kCentre);
        rect->SetAnchorMax(kCentre);
        rect->SetPivot(kCentre);
        // At the content's plane (local z 0), at its place.
        const Engine::Vector2 at = GetItemAnchorPos(index);
        rect->SetAnchoredPosition3D({at.x, at.y, 0});
    } else {
        const Engine::Vector2 at = GetItemAnchorPos(index);
        transform.SetLocalPosition({at.x, at.y, 0});
    }
    transform.SetLocalScale({1, 1, 1});
    if (IUListItemView* view = cache.view.Get()) {
        // The index comes before the data, so that SetData can already use index() and the slot
        // values.
        view->SetIndex(index, slot, shown);
        view->SetData(DataAt(index));
    }
}

void IUListView::OnValueChanged(Engine::Vector2)
{
    // The callback is attached before Init has finished, so a change raised in between is dropped
    // here. After that, each event binds all shown items again, even if the start index is the
    // same, so a view's SetData should be cheap.
    if (!m_initialized) return;
    const int start = GetStartIndex();
    Relayout();
    m_lastStartInex = start;
}

const std::any& IUListView::DataAt(int index) const
{
    // Static, because a reference to it is returned and must outlive the call. Views get this
    // empty value for an index outside the data.
    static const std::any none;
    if (!m_lstData || index < 0 || static_cast<std::size_t>(index) >= m_lstData->size()) return none;
    return (*m_lstData)[static_cast<std::size_t>(index)];
}

// ---- Scrolling ----

void IUListView::ScrollToCell(int index)
{
    if (!EnsureInit()) return;
    const int count = GetDataCount();
    // The index is divided by the count, not by the count less one, so even the last cell stays
    // below 1 until it is snapped. With 10 entries, cell 1 gives 0.1 and snaps to 0, cell 5 stays
    // at 0.5, and cell 9 gives 0.9 and snaps to 1.
    float x = count > 0 ? static_cast<float>(index) / static_cast<float>(count) : 0.0f;
    if (x <= kLowThreshold)
        x = 0;
    else if (x >= kHighThreshold)
        x = 1;
    Engine::ScrollRect* scroll = m_scrollRect.Get();
    // x runs from the first entry to the last; a vertical scroll view counts from the bottom,
    // where the last entry is.
    if (m_layout == Layout::Vertical)
        scroll->SetVerticalNormalizedPosition(1 - x);
    else
        scroll->SetHorizontalNormalizedPosition(x);
    // Subscribers get the index as it was passed in, whatever the snapping did to the scroll
    // position.
    if (m_scrollToArgHandler.HasSubscribers()) {
        m_chosenArg.IntArg = index;
        m_scrollToArgHandler.Invoke(std::any{}, m_chosenArg);
    }
}

float IUListView::ScrollPosition() const
{
    const Engine::RectTransform* content = m_content.Get();
    if (content == nullptr) return 0;
    const Engine::Vector2 anchored = content->anchoredPosition();
    // The sign is chosen so that the value grows towards later entries: the content moves up in a
    // vertical list, but left in a horizontal one, where an x of -300 gives 300.
    return m_layout == Layout::Vertical ? anchored.y : -anchored.x;
}

Engine::Vector2 IUListView::ContentRectSize() const
{
    if (m_inPass) return m_passContentSize;
    const Engine::RectTransform* content = m_content.Get();
    return content ? content->rect().size() : Engine::Vector2{};
}

Engine::SceneObject* IUListView::PooledItem(int slot)
{
    Engine::RectTransform* content = m_content.Get();
    if (content == nullptr) return nullptr;
    return m_items.Get(slot, content->sceneObject(), sceneObject().name());
}

int IUListView::WholePart(double value)
{
    // Casting a NaN or an out-of-range double to int is undefined, so those are caught first. NaN,
    // both infinities, zero and negatives give 0; a finite value too large gives INT_MAX; 3.7
    // gives 3.
    if (!std::isfinite(value) || value <= 0) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

int IUListView::CeilPart(double value) { return WholePart(std::ceil(value)); }

int IUListView::ClampStart(long long index)
{
    // An index past the end goes back to 0, not to the last entry: with 10 entries, 9 stays and 10
    // gives 0. The wide parameter lets callers pass sums that would overflow an int.
    return index < 0 || index >= GetDataCount() ? 0 : static_cast<int>(index);
}

Engine::Vector2 IUListView::MeasureTemplate()
{
    Engine::RectTransform* content = m_content.Get();
    if (content == nullptr) return {};
    IUListItemView* view = m_items.MakeLoose(content->sceneObject(), sceneObject().name());
    if (view == nullptr) return {};
    // Measured without data and copied out before the object is destroyed. The destruction is
    // immediate, so the sample does not stay in the world beside the real items.
    const Engine::Vector2 size = view->GetItemSize(std::any{});
    sceneObject().GetWorld().DestroyImmediate(&view->sceneObject());
    return size;
}

IUListItemView* IUListView::MakeMeasuringView()
{
    // Unlike MeasureTemplate, this leaves the object alive for repeated measuring, inactive so
    // that it is not shown. It is null if no view could be made.
    IUListItemView* view = m_items.MakeLoose(sceneObject(), sceneObject().name());
    if (view != nullptr) view->sceneObject().SetActive(false);
    return view;
}

void IUListView::ReadAlignment(const Engine::ComponentFields& read, Alignment& out)
{
    // A number in the field picks by position in this list, so 3 means Top. Changing the order
    // changes what numbered fields mean.
    ReadNamedOrNumbered(read, "alignment", out,
                        {{"Left", Alignment::Left},
                         {"Mid", Alignment::Mid},
                         {"Right", Alignment::Right},
                         {"Top", Alignment::Top},
                         {"Bottom", Alignment::Bottom}},
                        "0 to 4 (Left, Mid, Right, Top, Bottom)");
}

// ---- Clicks ----

void IUListView::OnPointerClick(const Engine::PointerEventData& eventData)
{
    Engine::RectTransform* content = m_content.Get();
    if (!m_initialized || content == nullptr || !m_lstData) return;
    // Into the content's own space through the canvas's camera, so that the test holds at any
    // canvas scale and through a camera; then from the content's top-left corner, y up.
    Engine::Vector2 local;
    if (!Engine::RectTransform::ScreenPointToLocalPointInRectangle(*content, eventData.position,
                                                                   Engine::Canvas::EventCameraOf(content->sceneObject()), local))
        return;
    const Engine::Rect area = content->rect();
    // The local point is taken relative to the left and top edges, so x runs from 0 to w and y
    // from 0 down to -h inside the content.
    const Engine::Vector2 p{local.x - area.x, local.y - area.yMax()};
    const float w = area.width;
    const float h = area.height;
    const int start = std::max(GetStartIndex(), 0);
    const int num = GetCurrentShowItemNum();
    for (int i = 0; i < num; ++i) {
        const int k = start + i;
        const Engine::Vector2 a = GetItemAnchorPos(k);
        const Engine::Vector2 s = GetItemSize(k);
        // Item places are measured from the content's centre, hence the shift by half its size. In
        // content of 400 x 1000, an item of height 100 at y 450 is hit at p.y = -50 (-50 + 500 -
        // 450 = 0) but not at -120 (-70, beyond 50). Edges count as hits, so a point shared by two
        // items goes to the lower index.
        if (std::fabs(p.x - w / 2 - a.x) <= s.x / 2 && std::fabs(p.y + h / 2 - a.y) <= s.y / 2) {
            OnClick(k);
            return;
        }
    }
}

Engine::Vector2 IUListView::GetTopLeftCornerScreenPoint()
{
    const Engine::ScrollRect* scroll = m_scrollRect.Get();
    const auto* rect = scroll ? scroll->sceneObject().GetComponent<Engine::RectTransform>()
                              : sceneObject().GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return {};
    const Engine::Vector3 corner = rect->GetWorldCorners()[1];
    return Engine::RectTransform::WorldToScreenPoint(Engine::Canvas::EventCameraOf(rect->sceneObject()), corner);
}

// ---- Index maps ----

int IUListView::InputFakeClickIndexOutputRealIndex(int indexIn, int offset) const
{
    if (m_lstCount <= 0) return 0;
    // Added as long long so that the sum cannot overflow, then held to the data: with 10 entries,
    // 8 and an offset of 3 give 11, which becomes 9.
    const long long real = static_cast<long long>(indexIn) + offset;
    return static_cast<int>(std::clamp<long long>(real, 0, m_lstCount - 1));
}

int IUListView::InputRealIndexOutputFakeClickIndex(int indexIn, int offset) const
{
    if (m_lstCount <= 0 || indexIn <= offset) return 0;
    // With 10 entries and an offset of 1, 4 gives 3. The index equal to the count less the offset,
    // here 9, takes one more off and gives 7. Indices up to the offset have already returned 0.
    long long fake = static_cast<long long>(indexIn) - offset;
    if (static_cast<long long>(indexIn) == static_cast<long long>(m_lstCount) - offset) --fake;
    return static_cast<int>(std::clamp<long long>(fake, 0, m_lstCount - 1));
}

// ---- Parking ----

void IUListView::OnBeginDrag(const Engine::PointerEventData&)
{
    // No parking move is ever under way, so there is none to stop.
}

void IUListView::OnEndDrag(const Engine::PointerEventData&)
{
    if (!m_isAutoPark || !m_scrollRect) return;
    const Engine::Vector2 at = m_scrollRect->normalizedPosition();
    (void)MoveToNearestIndex(m_layout == Layout::Vertical ? 1 - at.y : at.x);
}

int IUListView::MoveToNearestIndex(float percent) const
{
    // NaN has to be refused before the clamp, which would let it through to the int cast. For the
    // rest, 5 entries and 0.6 give 2.4 and so index 2; a half rounds up, so 0.625 gives 3.
    if (m_lstCount <= 1 || !std::isfinite(percent)) return 0;
    const float index = std::round(std::clamp(percent, 0.0f, 1.0f) * static_cast<float>(m_lstCount - 1));
    return MoveByIndex(static_cast<int>(index));
}

int IUListView::MoveByIndex(int index) const { return m_lstCount <= 0 ? 0 : std::clamp(index, 0, m_lstCount - 1); }

void IUListView::Move2Target(float, float) {}

void IUListView::MoveToTarget(float) {}

// ---- Template fields ----

void IUListView::SetItemTemplate(std::shared_ptr<Engine::SceneObjectTemplate> itemTemplate)
{
    m_items.SetTemplate(std::move(itemTemplate));
}

void IUListView::ApplyFields(const nlohmann::json& fields) { ApplyBaseFields(fields, "IUListView"); }

void IUListView::ApplyBaseFields(const nlohmann::json& fields, const char* typeName)
{
    const Engine::ComponentFields read(fields, *this, typeName);
    ReadNamedOrNumbered(read, "layout", m_layout, {{"Vertical", Layout::Vertical}, {"Horizontal", Layout::Horizontal}},
                        "0 (Vertical) or 1 (Horizontal)");
    read.Read("spacing", m_spacing);
    read.Read("needMask", m_needMask);
    if (const nlohmann::json* tree = read.Find("itemTemplate")) {
        std::string error;
        std::optional<Engine::TemplateNode> node = Engine::TemplateNode::Parse(*tree, error);
        if (node) {
            // The name is copied out first: the node is moved in the next call, and the order in
            // which arguments are evaluated is not fixed. A tree that fails to parse leaves the
            // former template in use.
            std::string name = node->name;
            m_items.SetTemplate(std::make_shared<Engine::SceneObjectTemplate>(std::move(name), std::move(*node)));
        } else {
            read.Refuse("itemTemplate", "an object tree (" + error + ")");
        }
    }
}

}  // namespace Quillborne::Framework::UI
