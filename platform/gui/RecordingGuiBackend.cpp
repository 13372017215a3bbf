/*
 * Plays back GUI calls as data: a layout item is given a rectangle by the flow layout, stored in
 * m_current under an id, and answered from scripted input kept under that same id. BeginPass
 * starts an empty record and EndPass moves it to m_last, which the lookups read, so what a pass
 * drew can be found once it has ended. Open groups form a stack whose top receives the next layout
 * item; a closing group then takes its own room in the group around it. Scripted input lives
 * outside the pass state and survives from pass to pass until an item takes it.
 */
#include "platform/gui/RecordingGuiBackend.h"

#include "platform/engine/Utf8.h"
#include "platform/gui/Gui.h"

#include <algorithm>

namespace Engine {

namespace {

constexpr float kCharWidth = 8;
constexpr float kPadding = 10;
constexpr float kLineHeight = 20;

// The first `limit` code points; a negative limit keeps the whole text.
std::string CutToCodePoints(std::string_view text, int limit)
{
    if (limit < 0) return std::string(text);
    return std::string(text.substr(0, CodePointPrefixBytes(text, static_cast<std::size_t>(limit))));
}

// Counts code points, not bytes, so an accented letter is as wide as a plain one. "Clear" gives 8
// * 5 + 10 = 50, and an empty text still takes the padding of 10.
float TextWidth(std::string_view text) { return kCharWidth * static_cast<float>(CountCodePoints(text)) + kPadding; }

// A negative option means "not set": the width then comes from the content and the height from
// kLineHeight. maxWidth caps an explicit width too, so content 50 with maxWidth 40 gives 40.
Vector2 ItemSize(float contentWidth, const GUILayoutOptions& options)
{
    float width = options.width >= 0 ? options.width : contentWidth;
    if (options.maxWidth >= 0) width = std::min(width, options.maxWidth);
    return {width, options.height >= 0 ? options.height : kLineHeight};
}

// The matrix is read when an item is placed, so a change in mid-pass affects the items placed
// after it. Position and size are both multiplied, while the flow itself stays unscaled.
Rect Scaled(const Rect& rect)
{
    const GUIMatrix m = GUI::matrix();
    return {rect.x * m.x, rect.y * m.y, rect.width * m.x, rect.height * m.y};
}

// Moves the input waiting for this id into `out` and forgets it, which is what makes an answer
// happen once. Without such input `out` keeps its value, so callers load it with their default
// first.
template <typename T>
bool Take(std::map<std::string, T, std::less<>>& pending, const std::string& id, T& out)
{
    auto found = pending.find(id);
    if (found == pending.end()) return false;
    out = std::move(found->second);
    pending.erase(found);
    return true;
}

}  // namespace

// ---- Scripted input ----

void RecordingGuiBackend::Press(std::string_view id) { m_presses[std::string(id)] = true; }
void RecordingGuiBackend::Hold(std::string_view id) { m_holds[std::string(id)] = true; }

// Erases through an iterator because the heterogeneous lookup by string_view belongs to find.
// Releasing an id that is not held does nothing.
void RecordingGuiBackend::Release(std::string_view id)
{
    if (auto found = m_holds.find(id); found != m_holds.end()) m_holds.erase(found);
}

// Scripting the same id again before a pass has taken it replaces the earlier value; two entries
// are not queued. The same holds for tabs, scrolls and drags, so two drags do not add up.
void RecordingGuiBackend::Type(std::string_view id, std::string_view text) { m_typed[std::string(id)] = std::string(text); }
void RecordingGuiBackend::SelectTab(std::string_view toolbarId, int index) { m_tabs[std::string(toolbarId)] = index; }
void RecordingGuiBackend::Scroll(std::string_view id, const Vector2& position) { m_scrolls[std::string(id)] = position; }
void RecordingGuiBackend::Drag(std::string_view windowTitle, const Vector2& delta) { m_drags[std::string(windowTitle)] = delta; }

// Input for an id that is not drawn stays in its map and keeps this true, which lets a test notice
// a misspelt id.
bool RecordingGuiBackend::HasPendingInput() const
{
    return !m_presses.empty() || !m_typed.empty() || !m_tabs.empty() || !m_scrolls.empty() || !m_drags.empty();
}

// ---- What was drawn ----

const RecordingGuiBackend::Item* RecordingGuiBackend::Find(std::string_view id) const
{
    // The pointer returned leads into m_last: it stays good while the next pass is being drawn,
    // and dangles once EndPass replaces that vector.
    for (const Item& item : m_last) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

std::vector<const RecordingGuiBackend::Item*> RecordingGuiBackend::FindAll(GUIItemKind kind) const
{
    std::vector<const Item*> found;
    for (const Item& item : m_last) {
        if (item.kind == kind) found.push_back(&item);
    }
    return found;
}

const RecordingGuiBackend::Item* RecordingGuiBackend::FindText(std::string_view substring) const
{
    for (const Item& item : m_last) {
        // An empty substring is found in any text, so it returns the first item.
        if (item.text.find(substring) != std::string::npos) return &item;
        // A toolbar is recorded with an empty text, so its tabs have to be searched on their own.
        for (const std::string& tab : item.texts) {
            if (tab.find(substring) != std::string::npos) return &item;
        }
    }
    return nullptr;
}

// ---- The pass and its layout ----

void RecordingGuiBackend::BeginPass()
{
    // m_last and the scripted input are left alone here: the previous pass stays readable, and
    // waiting input reaches this one.
    m_current.clear();
    m_seen.clear();
    m_groups.clear();
    m_root = Group{};
}

void RecordingGuiBackend::EndPass()
{
    // A caller that threw mid-pass left its groups open; close them so the record stays whole.
    CloseDownTo(0);
    // Comes after the closing above, since that still appends end items to m_current and fills in
    // the rectangles of their opening items.
    m_last = std::move(m_current);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    m_current.clear();
    m_seen.clear();
    ++m_passCount;
}

// The reference returned points into m_current and is good until the next Record, which may
// reallocate the vector. Callers therefore finish with it before anything else is recorded.
RecordingGuiBackend::Item& RecordingGuiBackend::Record(GUIItemKind kind, std::string_view text,
                                                      std::string_view fallbackId)
{
    Item& item = m_current.emplace_back();
    item.kind = kind;
    item.text = std::string(text);
    std::string id(fallbackId.empty() ? text : fallbackId);
    // The count is per id and not per kind: a label "Clear" followed by a button "Clear" makes the
    // button "Clear#2". Adding or reordering items with equal texts thus changes which one a
    // script reaches.
    const int repeat = ++m_seen[id];
    item.id = repeat == 1 ? std::move(id) : id + "#" + std::to_string(repeat);
    return item;
}

// Along the flow's direction sizes add up, across it the largest counts. In a horizontal group,
// 50x20 followed by 66x30 puts the second item 50 to the right and leaves an extent of 116x30. The
// cursor and extent stay unscaled, and the result alone is scaled, so nested groups are not scaled
// twice.
Rect RecordingGuiBackend::Place(const Vector2& size)
{
    Group& flow = Flow();
    const Rect rect{flow.cursor.x, flow.cursor.y, size.x, size.y};
    if (flow.kind == GroupKind::Horizontal) {
        flow.cursor.x += size.x;
        flow.extent = {flow.extent.x + size.x, std::max(flow.extent.y, size.y)};
    } else {
        flow.cursor.y += size.y;
        flow.extent = {std::max(flow.extent.x, size.x), flow.extent.y + size.y};
    }
    return Scaled(rect);
}

void RecordingGuiBackend::Open(GroupKind kind, GUIItemKind itemKind, std::string_view id, Vector2 origin,
                               const GUILayoutOptions& options)
{
    // Has to precede the push, because the group remembers its opening item as the last index in
    // m_current. An index survives the vector's growth where a pointer would not.
    Record(itemKind, "", id);
    m_groups.push_back(Group{kind, m_current.size() - 1, origin, origin, {}, options});
}

void RecordingGuiBackend::CloseTop()
{
    // Copied and popped before Place is called, so that Flow() there means the surrounding group.
    // Its cursor has not moved while this group was open, so the group's rectangle starts where
    // its children did.
    const Group group = m_groups.back();
    m_groups.pop_back();
    switch (group.kind) {
    case GroupKind::Vertical:
    case GroupKind::Horizontal:
    case GroupKind::ScrollView: {
        // The group's room is known only now; its opening item takes it in the outer flow.
        Vector2 size = ItemSize(group.extent.x, group.options);
        // ItemSize falls back to one line's height, which is wrong for a group: three stacked
        // labels of default height need 60, not 20.
        if (group.options.height < 0) size.y = group.extent.y;
        m_current[group.item].rect = Place(size);
        if (group.kind == GroupKind::ScrollView) {
            Record(GUIItemKind::EndScrollView, "", "<EndScrollView>");
        } else {
            Record(GUIItemKind::EndGroup, "", "<EndGroup>");
        }
        break;
    }
    // The caller gave this view's rectangle, so nothing is placed in the outer flow and just the
    // end item is recorded.
    case GroupKind::ScrollViewAt:
        Record(GUIItemKind::EndScrollView, "", "<EndScrollView>");
        break;
    // A window floats and has no end item; popping its group is enough.
    case GroupKind::Window:
        break;
    }
}

void RecordingGuiBackend::CloseIfTop(GroupKind kind, GroupKind orKind)
{
    // A stray close must not end a window's body or a group of another kind.
    if (!m_groups.empty() && (m_groups.back().kind == kind || m_groups.back().kind == orKind)) CloseTop();
}

// Closes through CloseTop, so groups left open still get their rectangles and end items, innermost
// first.
void RecordingGuiBackend::CloseDownTo(std::size_t depth)
{
    while (m_groups.size() > depth) CloseTop();
}

// ---- Items ----

Rect RecordingGuiBackend::Window(int id, const Rect& rect, const std::function<void(int)>& content,
                                 std::string_view title, const GUIStyle* style)
{
    // The empty fallback makes Record use the title as id; an untitled window needs a name of its
    // own. The other items with a text do likewise.
    Item& item = Record(GUIItemKind::Window, title, title.empty() ? "<Window>" : "");
    Rect moved = rect;
    Vector2 delta;
    if (Take(m_drags, item.id, delta)) moved = {rect.x + delta.x, rect.y + delta.y, rect.width, rect.height};
    // The item is filled in before `content` runs: the body records further items, which may
    // reallocate m_current and leave this reference dangling.
    item.rect = moved;
    item.style = style;
    // Taken before the window's group is pushed, so closing down to it ends the window as well as
    // any group the body left open.
    const std::size_t depth = m_groups.size();
    // The body's flow starts at the corner of the moved rectangle, so the contents follow a drag
    // within the same pass.
    m_groups.push_back(Group{GroupKind::Window, m_current.size() - 1, moved.min(), moved.min(), {}, {}});
    if (content) content(id);
    CloseDownTo(depth);
    return moved;
}

// Records the strip and nothing more. Movement comes from a scripted Drag, which Window has
// already applied by the time its body calls this.
void RecordingGuiBackend::DragWindow(const Rect& strip) { Record(GUIItemKind::DragWindow, "", "<DragWindow>").rect = strip; }

void RecordingGuiBackend::Label(std::string_view text, const GUIStyle* style, const GUILayoutOptions& options)
{
    const Rect rect = Place(ItemSize(TextWidth(text), options));
    Item& item = Record(GUIItemKind::Label, text, text.empty() ? "<Label>" : "");
    item.rect = rect;
    item.style = style;
}

bool RecordingGuiBackend::Button(std::string_view text, const Texture2D* image, const GUIStyle* style,
                                 const GUILayoutOptions& options)
{
    const Rect rect = Place(ItemSize(TextWidth(text), options));
    Item& item = Record(GUIItemKind::Button, text, text.empty() ? "<Button>" : "");
    item.rect = rect;
    item.style = style;
    item.image = image;
    bool pressed = false;
    // The stored flag is not looked at: that an entry was waiting is itself the press.
    item.value = Take(m_presses, item.id, pressed);
    return item.value;
}

bool RecordingGuiBackend::RepeatButton(std::string_view text, const GUILayoutOptions& options)
{
    const Rect rect = Place(ItemSize(TextWidth(text), options));
    Item& item = Record(GUIItemKind::RepeatButton, text, text.empty() ? "<RepeatButton>" : "");
    item.rect = rect;
    bool pressed = false;
    // Take stands first so that a waiting press is used up even while the button is held;
    // otherwise it would fire once more after the release.
    item.value = Take(m_presses, item.id, pressed) || m_holds.contains(item.id);
    return item.value;
}

bool RecordingGuiBackend::Toggle(bool value, std::string_view text, const GUILayoutOptions& options)
{
    const Rect rect = Place(ItemSize(TextWidth(text), options));
    Item& item = Record(GUIItemKind::Toggle, text, text.empty() ? "<Toggle>" : "");
    item.rect = rect;
    bool pressed = false;
    item.value = Take(m_presses, item.id, pressed) ? !value : value;
    return item.value;
}

std::string RecordingGuiBackend::TextField(std::string_view text, int maxLength, const GUILayoutOptions& options)
{
    const Rect rect = Place(ItemSize(TextWidth(text), options));
    Item& item = Record(GUIItemKind::TextField, text, text.empty() ? "<TextField>" : "");
    item.rect = rect;
    // Starts as the given text, so a field nobody typed into answers that text, still cut to
    // maxLength. The rectangle above was sized from the given text, not from what is typed.
    std::string typed(text);
    Take(m_typed, item.id, typed);
    item.answer = CutToCodePoints(typed, maxLength);
    return item.answer;
}

int RecordingGuiBackend::Toolbar(int selected, std::span<const std::string> texts, const GUILayoutOptions& options)
{
    float width = 0;
    // Every tab brings its own padding: "A" and "BB" take 18 + 26 = 44.
    for (const std::string& tab : texts) width += TextWidth(tab);
    const Rect rect = Place(ItemSize(width, options));
    Item& item = Record(GUIItemKind::Toolbar, "", "<Toolbar>");
    item.rect = rect;
    item.texts.assign(texts.begin(), texts.end());
    item.selected = selected;
    Take(m_tabs, item.id, item.selected);
    return item.selected;
}

void RecordingGuiBackend::FlexibleSpace()
{
    // Takes no room here, so items after it are not pushed towards the far edge.
    const Rect rect = Place({0, 0});
    Record(GUIItemKind::FlexibleSpace, "", "<FlexibleSpace>").rect = rect;
}

void RecordingGuiBackend::BeginVertical(const GUIStyle* style)
{
    // The group's flow begins at the current cursor of the surrounding one. Empty options let the
    // contents decide its size when it closes.
    Open(GroupKind::Vertical, GUIItemKind::BeginVertical, "<BeginVertical>", Flow().cursor, {});
    // Open has just recorded the opening item, so it is the last one in m_current.
    m_current.back().style = style;
}

void RecordingGuiBackend::BeginHorizontal(const GUIStyle* style)
{
    Open(GroupKind::Horizontal, GUIItemKind::BeginHorizontal, "<BeginHorizontal>", Flow().cursor, {});
    m_current.back().style = style;
}

void RecordingGuiBackend::EndGroup()
{
    CloseIfTop(GroupKind::Vertical, GroupKind::Horizontal);
}

Vector2 RecordingGuiBackend::BeginScrollView(const Vector2& position, const GUILayoutOptions& options)
{
    // Both kinds of scroll view use this id and share one count, so the second in a pass is
    // "<ScrollView>#2" whichever kind it is.
    Open(GroupKind::ScrollView, GUIItemKind::BeginScrollView, "<ScrollView>", Flow().cursor, options);
    Item& item = m_current.back();
    item.position = position;
    // The position is reported but does not shift the children, whose rectangles stay as if
    // unscrolled.
    Take(m_scrolls, item.id, item.position);
    return item.position;
}

void RecordingGuiBackend::EndScrollView()
{
    CloseIfTop(GroupKind::ScrollView, GroupKind::ScrollView);
}

void RecordingGuiBackend::BoxAt(const Rect& rect, std::string_view text)
{
    // The At items keep the caller's rectangle unscaled and leave the flow's cursor where it was.
    Record(GUIItemKind::Box, text, text.empty() ? "<Box>" : "").rect = rect;
}

// Draws on the same ids and presses as Button, so a script need not know which of the two a page
// uses.
bool RecordingGuiBackend::ButtonAt(const Rect& rect, std::string_view text)
{
    Item& item = Record(GUIItemKind::Button, text, text.empty() ? "<Button>" : "");
    item.rect = rect;
    bool pressed = false;
    item.value = Take(m_presses, item.id, pressed);
    return item.value;
}

void RecordingGuiBackend::LabelAt(const Rect& rect, std::string_view text, const GUIStyle* style)
{
    Item& item = Record(GUIItemKind::Label, text, text.empty() ? "<Label>" : "");
    item.rect = rect;
    item.style = style;
}

Vector2 RecordingGuiBackend::BeginScrollViewAt(const Rect& rect, const Vector2& position, const Rect& content)
{
    // Layout items inside start at the content rectangle's corner, in content coordinates; neither
    // `rect` nor the scroll position is added.
    Open(GroupKind::ScrollViewAt, GUIItemKind::BeginScrollView, "<ScrollView>", content.min(), {});
    Item& item = m_current.back();
    item.rect = rect;
    item.position = position;
    Take(m_scrolls, item.id, item.position);
    return item.position;
}

void RecordingGuiBackend::EndScrollViewAt()
{
    // Accepts just the At kind, so a mismatched end call leaves a flow scroll view open.
    CloseIfTop(GroupKind::ScrollViewAt, GroupKind::ScrollViewAt);
}

}  // namespace Engine
