/*
 * Turns immediate-mode GUI calls into one ImGui frame per pass and keeps the result as plain
 * vertices, indices and draw commands. BeginPass feeds the queued input, starts the frame and
 * opens a bare full-screen window; the item calls that follow lay out, draw and answer at once;
 * EndPass closes what is still open, renders, copies the draw data and publishes the item
 * rectangles. The scope stack mirrors ImGui's own nesting, so an end call that does not match the
 * innermost scope is ignored. Sizes and positions come in as GUI units and are multiplied by the
 * GUI matrix, while recorded rectangles are in screen pixels. Outside a pass the item calls hand
 * back their input, or false, and draw nothing.
 */
#include "platform/gui/imgui/ImGuiBackend.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Utf8.h"
#include "platform/gui/Gui.h"
#include "platform/gui/RichText.h"

// ImVec2 arithmetic, as ImGui defines it for its own code.
#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace Engine {

namespace {

// Key slots of ImGui's legacy key array that our keys use.
constexpr int kEnterSlot = 1;
constexpr int kBackspaceSlot = 2;
constexpr int kEscapeSlot = 3;
constexpr int kSpaceSlot = 4;
// A scroll target past any content; ImGui truncates targets to int, so it stays well inside.
constexpr float kScrollEnd = 1e7f;

// The layout cursor of a window, put back after an item at a fixed rectangle so that such
// items never move the ones that flow.
struct SavedCursor {
    // Submitting an item changes the line sizes and baselines as well as the position, so all six
    // values go back together; with the position alone, the next flowing item would still inherit
    // the fixed item's line height.
    ImVec2 pos, prevLinePos, currLineSize, prevLineSize;
    float currBaseline = 0, prevBaseline = 0;

    static SavedCursor Take()
    {
        const ImGuiWindowTempData& dc = ImGui::GetCurrentWindow()->DC;
        return {dc.CursorPos, dc.CursorPosPrevLine, dc.CurrLineSize, dc.PrevLineSize, dc.CurrLineTextBaseOffset,
                dc.PrevLineTextBaseOffset};
    }
    void Restore() const
    {
        ImGuiWindowTempData& dc = ImGui::GetCurrentWindow()->DC;
        dc.CursorPos = pos;
        dc.CursorPosPrevLine = prevLinePos;
        dc.CurrLineSize = currLineSize;
        dc.PrevLineSize = prevLineSize;
        dc.CurrLineTextBaseOffset = currBaseline;
        dc.PrevLineTextBaseOffset = prevBaseline;
    }
};

// Pixels per GUI unit on each axis, read afresh at each call, so a matrix changed in the middle of
// a pass applies to the items after the change.
ImVec2 Scale() { return {GUI::matrix().x, GUI::matrix().y}; }

// Ratio of the style's font size to the loaded font's own size: a style size of 26 on a 13 pixel
// font gives 2. A null style, or a size of zero or less, gives 1.
float FontFactor(const GUIStyle* style)
{
    const float base = ImGui::GetFont()->FontSize;
    return style != nullptr && style->fontSize > 0 && base > 0 ? static_cast<float>(style->fontSize) / base : 1.0f;
}

// The current window's font scale for one item: the GUI scale times the style's font size.
class FontScope {
public:
    // Sets the window's scale outright instead of multiplying the old one. Text has a single
    // scale, so the vertical one is used. It has to exist before text is measured, since SpansSize
    // and WalkSpans read the resulting font size, and the same window must be current when it
    // ends.
    explicit FontScope(const GUIStyle* style) : m_old(ImGui::GetCurrentWindow()->FontWindowScale)
    {
        ImGui::SetWindowFontScale(Scale().y * FontFactor(style));
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;
    ~FontScope() { ImGui::SetWindowFontScale(m_old); }

private:
    float m_old;
};

// The ImGui id scope of one interactive item.
class IdScope {
public:
    // With an ordinal pushed, items can share a fixed label such as "##button" and still get
    // different ids.
    explicit IdScope(int ordinal) { ImGui::PushID(ordinal); }
    IdScope(const IdScope&) = delete;
    IdScope& operator=(const IdScope&) = delete;
    ~IdScope() { ImGui::PopID(); }
};

std::vector<RichTextSpan> Spans(std::string_view text)
{
    const ImVec4 base = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    return RichText::Parse(text, {base.x, base.y, base.z, base.w});
}

// Calls `piece(begin, end, x, y)` for each line piece of each span, x and y relative to the
// text's origin.
template <typename Piece>
void WalkSpans(const std::vector<RichTextSpan>& spans, Piece&& piece)
{
    const float lineHeight = ImGui::GetFontSize();
    // x carries on from one span to the next, so differently styled spans share a line; a newline
    // alone sets it back to 0.
    float x = 0, y = 0;
    for (const RichTextSpan& span : spans) {
        const char* at = span.text.data();
        const char* end = at + span.text.size();
        // The bound includes the end, so an empty span, or the empty line after a final newline,
        // still yields one piece and counts towards the height. With a 13 pixel font, "a\nb" gives
        // "a" at (0, 0) and "b" at (0, 13).
        while (at <= end) {
            const char* lineEnd = std::find(at, end, '\n');
            const float width = ImGui::CalcTextSize(at, lineEnd).x;
            piece(span, at, lineEnd, x, y);
            if (lineEnd == end) {
                x += width;
                break;
            }
            x = 0;
            y += lineHeight;
            at = lineEnd + 1;
        }
    }
}

ImVec2 SpansSize(const std::vector<RichTextSpan>& spans)
{
    // Without spans the size is zero; with at least one, it is never less than a line high.
    ImVec2 size(0, spans.empty() ? 0 : ImGui::GetFontSize());
    WalkSpans(spans, [&](const RichTextSpan& span, const char* begin, const char* end, float x, float y) {
        // The extra pixel makes room for the second, shifted copy that DrawSpans draws for bold
        // text. It widens the box but not the advance to the next span.
        size.x = std::max(size.x, x + ImGui::CalcTextSize(begin, end).x + (span.bold ? 1.0f : 0.0f));
        size.y = std::max(size.y, y + ImGui::GetFontSize());
    });
    return size;
}

// Never through a format: every piece goes to the draw list as the bytes it is.
void DrawSpans(const std::vector<RichTextSpan>& spans, ImVec2 origin)
{
    ImDrawList* list = ImGui::GetWindowDrawList();
    WalkSpans(spans, [&](const RichTextSpan& span, const char* begin, const char* end, float x, float y) {
        // Empty pieces matter to SpansSize for the height; here they have nothing to draw.
        if (begin == end) return;
        const ImU32 color = ImGui::ColorConvertFloat4ToU32({span.color.r, span.color.g, span.color.b, span.color.a});
        const ImVec2 at(origin.x + x, origin.y + y);
        list->AddText(ImGui::GetFont(), ImGui::GetFontSize(), at, color, begin, end);
        // Bold is the same text drawn again one pixel to the right, as there is a single font
        // face.
        if (span.bold) list->AddText(ImGui::GetFont(), ImGui::GetFontSize(), {at.x + 1, at.y}, color, begin, end);
    });
}

// Relies on the anchors being numbered 0 to 8, left to right and then top to bottom. The remainder
// picks the column and the quotient the row, as 0, 0.5 or 1 of the free space: index 1 with 40
// pixel wide text in a 100 pixel box starts 60 * 0.5 = 30 pixels in. Text wider than the box makes
// the free space negative, so a centred line sticks out equally on both sides.
void DrawSpansIn(const std::vector<RichTextSpan>& spans, const ImRect& box, TextAnchor anchor)
{
    const ImVec2 size = SpansSize(spans);
    const int index = static_cast<int>(anchor);
    const float column = static_cast<float>(index % 3) * 0.5f;
    const float row = static_cast<float>(index / 3) * 0.5f;
    DrawSpans(spans, {box.Min.x + (box.GetWidth() - size.x) * column, box.Min.y + (box.GetHeight() - size.y) * row});
}

// A layout item's size: the option where set (in GUI units), else the content's.
ImVec2 ItemSizeFor(const GUILayoutOptions& options, ImVec2 content)
{
    // The content size is already in pixels, so only the options are scaled. A negative option
    // means unset, while zero counts as set.
    const ImVec2 scale = Scale();
    ImVec2 size = content;
    if (options.width >= 0) size.x = options.width * scale.x;
    if (options.height >= 0) size.y = options.height * scale.y;
    // Applied last, so it caps an explicit width too: width 200 with maxWidth 150 at scale 2 gives
    // 400, then 300.
    if (options.maxWidth >= 0) size.x = std::min(size.x, options.maxWidth * scale.x);
    return size;
}

// A rectangle in the coordinates of the current window (or scroll view), on the screen.
ImRect ScreenRect(const Rect& rect)
{
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 scale = Scale();
    // Taking the scroll off makes fixed items move with the view's content. With the window at
    // 100, scrolled by 20, a rectangle at x 10 and scale 2 lands at 100 - 20 + 20 = 100.
    const ImVec2 min(window->Pos.x - window->Scroll.x + rect.x * scale.x,
                     window->Pos.y - window->Scroll.y + rect.y * scale.y);
    return {min, {min.x + rect.width * scale.x, min.y + rect.height * scale.y}};
}

ImVec2 ToPixels(const Vector2& position)
{
    const ImVec2 scale = Scale();
    const auto axis = [](float value, float s) {
        const float pixels = value * s;
        // Tested before the clamp, because NaN compares false with both limits and would pass
        // through it. Infinity times zero also ends up here, while infinity at a positive scale
        // clamps to kScrollEnd and so scrolls to the end.
        if (std::isnan(pixels)) return 0.0f;
        return std::clamp(pixels, 0.0f, kScrollEnd);
    };
    return {axis(position.x, scale.x), axis(position.y, scale.y)};
}

Vector2 ToUnits(ImVec2 pixels)
{
    const ImVec2 scale = Scale();
    // A zero scale leaves the pixels as they are, which avoids a division by zero.
    return {scale.x != 0 ? pixels.x / scale.x : pixels.x, scale.y != 0 ? pixels.y / scale.y : pixels.y};
}

// ImGui asks this for each character about to be inserted, and a result of 1 drops it. UserData
// points at TextField's local count, which is worked out again each pass: with room for 2, three
// characters typed in one pass leave the first two.
int RefuseBeyondBudget(ImGuiInputTextCallbackData* data)
{
    int& room = *static_cast<int*>(data->UserData);
    if (room <= 0) return 1;
    --room;
    return 0;
}

void LogRecovery(void*, const char* format, ...)
{
    char message[256];
    va_list args;
    va_start(args, format);
    // Messages longer than 255 bytes are cut to fit; the terminator is still written.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    Debug::LogWarning(std::string("GUI pass left open: ") + message);
}

}  // namespace

// Makes the backend's context current for one call, and puts back whichever was.
class ImGuiBackend::Current {
public:
    // These nest: Window keeps one alive while its content makes further calls, each of which puts
    // back the context it found. A host with an ImGui context of its own finds it current again
    // after the call.
    explicit Current(ImGuiContext* context) : m_previous(ImGui::GetCurrentContext())
    {
        ImGui::SetCurrentContext(context);
    }
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;
    ~Current() { ImGui::SetCurrentContext(m_previous); }

private:
    ImGuiContext* m_previous;
};

// What the pass has open: windows, groups and scroll views, innermost last.
struct ImGuiBackend::Scope {
    // The two scroll views end alike in ImGui, but closing the one at a fixed rectangle also
    // restores the parent's layout cursor.
    enum class Kind { Window, Group, ScrollView, ScrollViewAt } kind = Kind::Group;
    bool horizontal = false;
    // The border is drawn when the group closes, as its size is not known before.
    bool framed = false;
    // Items placed in this scope so far; a horizontal group uses it to tell its first item from
    // the later ones.
    int items = 0;
    int ordinals = 0;  // a window's or scroll view's: interactive items so far
    ImVec2 dragged;  // a window's: pixels its strip was dragged this pass
    SavedCursor cursor;  // a fixed scroll view's: the parent's cursor to put back

    static Scope Of(Kind kind)
    {
        Scope scope;
        scope.kind = kind;
        return scope;
    }
};

ImGuiBackend::ImGuiBackend()
{
    // Remembered by hand, since the context to switch to does not exist yet; whichever was
    // current, even none, is put back at the end.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    // Null names stop ImGui from reading or writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.KeyMap[ImGuiKey_Enter] = kEnterSlot;
    io.KeyMap[ImGuiKey_Backspace] = kBackspaceSlot;
    io.KeyMap[ImGuiKey_Escape] = kEscapeSlot;
    io.KeyMap[ImGuiKey_Space] = kSpaceSlot;
    io.DisplaySize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    ImGui::StyleColorsDark();
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &m_fontWidth, &m_fontHeight);
    // The pixels belong to ImGui's atlas, so they are copied, four bytes each. The cast widens the
    // product before it is multiplied out.
    m_fontRgba.assign(pixels, pixels + static_cast<std::size_t>(m_fontWidth) * m_fontHeight * 4);
    // ImGui stamps this id on the commands that use the atlas, and KeepDrawData turns it back into
    // the integer that the rasteriser sees.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(kFontTexture)));
    ImGui::SetCurrentContext(previous);
}

ImGuiBackend::~ImGuiBackend() { ImGui::DestroyContext(m_context); }

// The inject calls just store input and need no current context, so they may come at any time; the
// next BeginPass is what consumes it.
void ImGuiBackend::InjectPointer(Vector2 pixelsTopLeft, bool down) { m_pointerQueue.push_back({pixelsTopLeft, down}); }
// Text adds up and is delivered whole in one pass, unlike pointer states and keys, which are
// spread over passes.
void ImGuiBackend::InjectText(std::string_view utf8) { m_text += utf8; }
void ImGuiBackend::InjectKey(KeyCode key) { m_keys.push_back(key); }
// Movements before the next pass add up: two of 1 scroll like one of 2.
void ImGuiBackend::InjectWheel(float delta) { m_wheel += delta; }

// While a pass is running this still answers from the one before, as the rectangles are swapped in
// by EndPass.
std::optional<Rect> ImGuiBackend::LastItemRect(std::string_view id) const
{
    const auto found = m_lastRects.find(id);
    if (found == m_lastRects.end()) return std::nullopt;
    return found->second;
}

// ---- The pass ----

void ImGuiBackend::FeedInput()
{
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(std::max(Screen::width(), 0)),
                      static_cast<float>(std::max(Screen::height(), 0))};
    const float delta = Time::unscaledDeltaTime();
    // ImGui needs a positive time step, so a zero, negative, NaN or infinite one becomes a
    // sixtieth of a second.
    io.DeltaTime = delta > 0 && std::isfinite(delta) ? delta : 1.0f / 60.0f;

    // One state per pass, so that a down and an up queued together are not merged into nothing.
    // When the queue is empty the last state stands, and a held button stays held. Until the first
    // one arrives the pointer sits far off the screen and hovers nothing.
    if (!m_pointerQueue.empty()) {
        m_pointer = m_pointerQueue.front();
        m_pointerQueue.pop_front();
    }
    io.MousePos = {m_pointer.position.x, m_pointer.position.y};
    io.MouseDown[0] = m_pointer.down;
    io.MouseWheel = m_wheel;
    m_wheel = 0;
    // Characters stop at a NUL byte: it would end ImGui's text.
    if (!m_text.empty()) io.AddInputCharactersUTF8(m_text.c_str());
    m_text.clear();

    // Every slot goes up first, so a key is down for a single pass unless it is pressed again
    // below.
    for (int slot : {kEnterSlot, kBackspaceSlot, kEscapeSlot, kSpaceSlot}) io.KeysDown[slot] = false;
    // The same key twice in a row needs a pass with it up between, or ImGui sees it held.
    if (!m_keys.empty() && m_keyDown != m_keys.front()) {
        const KeyCode key = m_keys.front();
        m_keys.pop_front();
        // A key other than Return, Back or Escape is passed on as Space.
        const int slot = key == KeyCode::Return ? kEnterSlot
                         : key == KeyCode::Back ? kBackspaceSlot
                         : key == KeyCode::Escape ? kEscapeSlot
                                                  : kSpaceSlot;
        io.KeysDown[slot] = true;
        m_keyDown = key;
    } else {
        // Reached with no key waiting or with a repeat of the last one. Return queued twice goes
        // down, up, down over three passes, while Return followed by Back takes two.
        m_keyDown.reset();
    }
}

void ImGuiBackend::BeginPass()
{
    // A pass left unfinished is completed first, so its drawing and rectangles are kept and the
    // scope stack starts empty.
    if (m_inPass) EndPass();
    Current current(m_context);
    FeedInput();
    ImGui::NewFrame();
    m_inPass = true;
    // Repeat counts start again, so an unchanged GUI gets the same names in each pass.
    m_repeats.clear();
    m_rects.clear();

    // Items drawn outside any window sit on a bare window over the whole screen, under the others.
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    // Without padding or border, GUI position (0, 0) is the corner pixel of the screen. Begin
    // picks the values up, so they are popped right after it and do not reach the windows opened
    // later.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin("###quill_screen", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::PopStyleVar(2);
    ImGui::SetWindowFontScale(Scale().y);
    // The bottom of the stack for the whole pass. The public end calls pop groups and scroll views
    // but no window, which is why the code can use m_scopes.back() during a pass without testing
    // for empty.
    m_scopes.push_back(Scope::Of(Scope::Kind::Window));
}

void ImGuiBackend::EndPass()
{
    if (!m_inPass) return;
    Current current(m_context);
    // Depth 0 includes the bare screen window. All of it has to be closed before Render.
    CloseScopesAbove(0);
    // ImGui keeps one window of its own at the bottom of its stack, so a size above 1 means that
    // something was opened there without a scope of ours. Recovery closes it and logs each step.
    if (GImGui->CurrentWindowStack.Size > 1) ImGui::ErrorCheckEndFrameRecover(LogRecovery);
    ImGui::Render();
    KeepDrawData();
    m_lastRects = std::move(m_rects);
    m_rects.clear();
    m_inPass = false;
}

// Must run after Render and before the next frame, since the draw data belongs to ImGui and is
// reused. When there is no valid data the last frame is left empty.
void ImGuiBackend::KeepDrawData()
{
    m_lastFrame = {};
    const ImDrawData* data = ImGui::GetDrawData();
    if (data == nullptr || !data->Valid) return;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // All lists go into one vertex array, so each list's indices are shifted by the vertices
        // already there: after a first list of 100 vertices, index 5 of the second becomes 105.
        const auto base = static_cast<std::uint32_t>(m_lastFrame.vertices.size());
        for (const ImDrawVert& vertex : list->VtxBuffer) {
            m_lastFrame.vertices.push_back({vertex.pos.x - data->DisplayPos.x, vertex.pos.y - data->DisplayPos.y,
                                            vertex.uv.x, vertex.uv.y, vertex.col});
        }
        for (const ImDrawCmd& command : list->CmdBuffer) {
            // Callback commands carry no triangles, and empty ones would add nothing.
            if (command.UserCallback != nullptr || command.ElemCount == 0) continue;
            DrawCommand out;
            out.clipMinX = command.ClipRect.x - data->DisplayPos.x;
            out.clipMinY = command.ClipRect.y - data->DisplayPos.y;
            out.clipMaxX = command.ClipRect.z - data->DisplayPos.x;
            out.clipMaxY = command.ClipRect.w - data->DisplayPos.y;
            out.texture = static_cast<int>(reinterpret_cast<std::intptr_t>(command.TextureId));
            out.indexOffset = static_cast<std::uint32_t>(m_lastFrame.indices.size());
            out.indexCount = command.ElemCount;
            for (unsigned k = 0; k < command.ElemCount; ++k) {
                // A list can be split into vertex ranges, so the command's own offset is added
                // along with the list's base; the stored indices then need no further offset.
                m_lastFrame.indices.push_back(base + command.VtxOffset + list->IdxBuffer[command.IdxOffset + k]);
            }
            m_lastFrame.commands.push_back(out);
        }
    }
}

// ---- Bookkeeping ----

std::string ImGuiBackend::NameItem(std::string_view text, std::string_view kindName)
{
    std::string name(text.empty() ? kindName : text);
    // A name not yet seen starts at 0, so its first use counts 1 and stays bare. Two items called
    // "OK" become "OK" and "OK#2".
    const int repeat = ++m_repeats[name];
    if (repeat > 1) {
        name += '#';
        name += std::to_string(repeat);
    }
    return name;
}

// Reads ImGui's last item, so it must be called before another item is submitted.
void ImGuiBackend::NoteRect(const std::string& name)
{
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    m_rects[name] = {min.x, min.y, max.x - min.x, max.y - min.y};
}

// Interactive items are told apart by their order in their window or scroll view: unlike
// their texts (a count on a badge), that stays the same while a click spans two passes.
int ImGuiBackend::NextOrdinal()
{
    // Groups are skipped because they start no id scope in ImGui, whereas windows and scroll views
    // do, so numbering from 0 again in each causes no clash. The search always succeeds, as the
    // bottom scope is a window.
    auto owner = std::find_if(m_scopes.rbegin(), m_scopes.rend(),
                              [](const Scope& scope) { return scope.kind != Scope::Kind::Group; });
    return owner->ordinals++;
}

// Called before anything is submitted for a flowing item, nested groups and scroll views included,
// which count as one item of their parent. Items at fixed rectangles skip it, as they take no
// place in a row.
void ImGuiBackend::BeforeLayoutItem()
{
    Scope& top = m_scopes.back();
    // The first item gets no SameLine, which would put it beside whatever came before the group.
    if (top.kind == Scope::Kind::Group && top.horizontal && top.items > 0) ImGui::SameLine();
    ++top.items;
}

void ImGuiBackend::OpenScope(Scope scope) { m_scopes.push_back(scope); }

void ImGuiBackend::CloseTop()
{
    // A copy, because the framing and the cursor are still needed after the pop.
    const Scope scope = m_scopes.back();
    m_scopes.pop_back();
    switch (scope.kind) {
    case Scope::Kind::Window:
        ImGui::End();
        break;
    case Scope::Kind::Group:
        ImGui::EndGroup();
        if (scope.framed) {
            // EndGroup makes the whole group the last item, so its rectangle is known here; the
            // border lies 2 pixels outside it.
            ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin() - ImVec2(2, 2),
                                                ImGui::GetItemRectMax() + ImVec2(2, 2),
                                                ImGui::GetColorU32(ImGuiCol_Border));
        }
        break;
    case Scope::Kind::ScrollView:
        ImGui::EndChild();
        break;
    case Scope::Kind::ScrollViewAt:
        ImGui::EndChild();
        // After EndChild, when the parent is current again and has been advanced past the child;
        // restoring earlier would act on the child's cursor.
        scope.cursor.Restore();
        break;
    }
}

// Closes innermost first, as ImGui requires, and does nothing when the stack is already at that
// depth.
void ImGuiBackend::CloseScopesAbove(std::size_t depth)
{
    while (m_scopes.size() > depth) CloseTop();
}

// ---- Windows ----

Rect ImGuiBackend::Window(int id, const Rect& rect, const std::function<void(int)>& content, std::string_view title,
                          const GUIStyle* style)
{
    if (!m_inPass) return rect;
    Current current(m_context);
    const std::string name = NameItem(title, "<Window>");
    const ImVec2 scale = Scale();
    // The id comes from the number alone, so a title that changes does not make a new window.
    const std::string windowId = "###quill_window_" + std::to_string(id);
    ImGui::SetNextWindowPos({rect.x * scale.x, rect.y * scale.y});
    // The given size is a minimum: the window fits itself to its content and may grow past it
    // without limit.
    ImGui::SetNextWindowSizeConstraints({std::max(rect.width * scale.x, 1.0f), std::max(rect.height * scale.y, 1.0f)},
                                        {FLT_MAX, FLT_MAX});
    ImGui::Begin(windowId.c_str(), nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
    // Taken before the push, so it is both the depth to return to and the index of this window's
    // scope.
    const std::size_t depth = m_scopes.size();
    OpenScope(Scope::Of(Scope::Kind::Window));
    // Closes what the content opened and the window itself, however the content ends.
    struct Closer {
        ImGuiBackend& backend;
        std::size_t depth;
        // Declared after `current` and so destroyed before it: the End calls still run in this
        // context, also when the content throws.
        ~Closer() { backend.CloseScopesAbove(depth); }
    } closer{*this, depth};

    ImGui::SetWindowFontScale(scale.y * FontFactor(style != nullptr ? style : &GUI::skin()->window));
    const ImVec2 position = ImGui::GetWindowPos();
    // ImGui fits a window to content it measured in an earlier frame, so this size can lag behind
    // a change by a pass.
    const ImVec2 size = ImGui::GetWindowSize();
    m_rects[name] = {position.x, position.y, size.x, size.y};
    if (!title.empty()) {
        const std::vector<RichTextSpan> spans = Spans(title);
        const ImVec2 titleSize = SpansSize(spans);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        DrawSpans(spans, {position.x + (size.x - titleSize.x) * 0.5f, at.y});
        // Text drawn straight to the draw list takes no room, so this reserves its height. The
        // width is 0 to keep a long title from widening the window.
        ImGui::Dummy({0, titleSize.y});
    }
    content(id);
    // Looked up by index, because scopes opened by the content may have moved the vector's
    // storage. DragWindow added to this while the content ran.
    const ImVec2 dragged = m_scopes[depth].dragged;
    // Back to GUI units: 30 pixels at scale 2 move the rectangle by 15. The window moves when the
    // caller passes the result in on the next pass. The small floor prevents a division by zero.
    return {rect.x + dragged.x / std::max(scale.x, 1e-6f), rect.y + dragged.y / std::max(scale.y, 1e-6f), rect.width,
            rect.height};
}

// Acts on the innermost window, looking past groups and scroll views, and leaves its movement in
// that window's scope for Window to return.
void ImGuiBackend::DragWindow(const Rect& strip)
{
    if (!m_inPass) return;
    Current current(m_context);
    auto window = std::find_if(m_scopes.rbegin(), m_scopes.rend(),
                               [](const Scope& scope) { return scope.kind == Scope::Kind::Window; });
    // The bare screen is no window to drag.
    if (window == m_scopes.rend() || window == std::prev(m_scopes.rend())) return;
    const ImRect box = ScreenRect(strip);
    // ImGui accepts no invisible button of zero size.
    if (box.GetWidth() < 1 || box.GetHeight() < 1) return;
    const SavedCursor cursor = SavedCursor::Take();
    ImGui::SetCursorScreenPos(box.Min);
    ImGui::InvisibleButton("##drag", box.GetSize());
    // The strip stays active until release even when the pointer leaves it, so a fast drag is not
    // lost.
    if (ImGui::IsItemActive()) window->dragged += ImGui::GetIO().MouseDelta;
    cursor.Restore();
}

// ---- Layout items ----

void ImGuiBackend::Label(std::string_view text, const GUIStyle* style, const GUILayoutOptions& options)
{
    if (!m_inPass) return;
    Current current(m_context);
    BeforeLayoutItem();
    const std::string name = NameItem(text, "<Label>");
    const GUIStyle* look = style != nullptr ? style : &GUI::skin()->label;
    // Comes before the measuring below, which depends on the font size it sets.
    FontScope font(look);
    const std::vector<RichTextSpan> spans = Spans(text);
    const ImVec2 size = ItemSizeFor(options, SpansSize(spans));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImRect box(at, at + size);
    ImGui::ItemSize(size);
    // ItemAdd is false when the label is clipped away: drawing is skipped, but the space is taken
    // and the rectangle is recorded all the same.
    if (ImGui::ItemAdd(box, 0)) DrawSpansIn(spans, box, look->alignment);
    NoteRect(name);
}

bool ImGuiBackend::Button(std::string_view text, const Texture2D* /*image*/, const GUIStyle* style,
                          const GUILayoutOptions& options)
{
    if (!m_inPass) return false;
    Current current(m_context);
    BeforeLayoutItem();
    const std::string name = NameItem(text, "<Button>");
    FontScope font(style != nullptr ? style : &GUI::skin()->button);
    IdScope scope(NextOrdinal());
    const std::vector<RichTextSpan> spans = Spans(text);
    // The padding is counted on both sides of the text; a size from the options replaces the sum.
    const ImVec2 size =
        ItemSizeFor(options, SpansSize(spans) + ImGui::GetStyle().FramePadding * 2.0f);
    const bool pressed = ImGui::Button("##button", size);
    // ImGui's button has a hidden label, and the rich text is drawn over it. That submits no item,
    // so the last item is still the button for NoteRect here and for RepeatButton's query.
    DrawSpansIn(spans, {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()},
                style != nullptr ? style->alignment : TextAnchor::MiddleCenter);
    NoteRect(name);
    return pressed;
}

bool ImGuiBackend::RepeatButton(std::string_view text, const GUILayoutOptions& options)
{
    if (!m_inPass) return false;
    Current current(m_context);
    // Every pass while held, from the one it goes down in: ImGui's own repeat is typematic,
    // and its release would count as one more press.
    Button(text, nullptr, nullptr, options);
    return ImGui::IsItemActive();
}

bool ImGuiBackend::Toggle(bool value, std::string_view text, const GUILayoutOptions& options)
{
    if (!m_inPass) return value;
    Current current(m_context);
    BeforeLayoutItem();
    const std::string name = NameItem(text, "<Toggle>");
    FontScope font(&GUI::skin()->toggle);
    IdScope scope(NextOrdinal());
    const std::vector<RichTextSpan> spans = Spans(text);
    const ImVec2 textSize = SpansSize(spans);
    const float square = ImGui::GetFrameHeight();
    const float gap = ImGui::GetStyle().ItemInnerSpacing.x;
    // The box, the gap and the text form one item, so a click on the text toggles as well.
    const ImVec2 size = ItemSizeFor(options, {square + gap + textSize.x, std::max(square, textSize.y)});
    const bool clicked = ImGui::Selectable("##toggle", value, 0, size);
    const ImVec2 min = ImGui::GetItemRectMin();
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(min, min + ImVec2(square, square), ImGui::GetColorU32(ImGuiCol_FrameBg));
    if (value) {
        // A sixth of the square on each side, at least one pixel: a square of 18 leaves a mark of
        // 12.
        const float pad = std::max(1.0f, square / 6);
        ImGui::RenderCheckMark(list, min + ImVec2(pad, pad), ImGui::GetColorU32(ImGuiCol_CheckMark), square - pad * 2);
    }
    DrawSpans(spans, {min.x + square + gap, min.y + (square - textSize.y) * 0.5f});
    NoteRect(name);
    // Selectable reports the click without changing the value, so it is flipped here for the
    // caller to store.
    return clicked ? !value : value;
}

std::string ImGuiBackend::TextField(std::string_view text, int maxLength, const GUILayoutOptions& options)
{
    std::string field(text);
    if (!m_inPass) return field;
    Current current(m_context);
    BeforeLayoutItem();
    // Named apart from its text, which changes as it is typed.
    const std::string name = NameItem({}, "<TextField>");
    FontScope font(&GUI::skin()->textField);
    IdScope scope(NextOrdinal());
    const int limit = std::max(maxLength, 0);
    // Counted in code points, not bytes. Text already over the limit makes this negative, and then
    // no typed character is accepted.
    int room = limit - static_cast<int>(CountCodePoints(field));
    const ImVec2 scale = Scale();
    if (options.width >= 0) ImGui::SetNextItemWidth(options.width * scale.x);
    // A frame is the font height plus the padding twice, so half the difference gives the wanted
    // height: 30 pixels with a 13 pixel font need 8.5.
    const float padY = options.height >= 0
                           ? std::max(0.0f, (options.height * scale.y - ImGui::GetFontSize()) * 0.5f)
                           : ImGui::GetStyle().FramePadding.y;
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {ImGui::GetStyle().FramePadding.x, padY});
    ImGui::InputText("##field", &field, ImGuiInputTextFlags_CallbackCharFilter, RefuseBeyondBudget, &room);
    ImGui::PopStyleVar();
    // The filter sees just what is typed, so text that was passed in too long is cut here, on a
    // code point boundary. A maximum of zero or less leaves it empty.
    field.resize(CodePointPrefixBytes(field, static_cast<std::size_t>(limit)));
    NoteRect(name);
    return field;
}

int ImGuiBackend::Toolbar(int selected, std::span<const std::string> texts, const GUILayoutOptions& options)
{
    if (!m_inPass) return selected;
    Current current(m_context);
    BeforeLayoutItem();
    const std::string name = NameItem({}, "<Toolbar>");
    FontScope font(&GUI::skin()->button);
    IdScope scope(NextOrdinal());
    const ImVec2 scale = Scale();
    // The width is shared equally: 300 pixels over three tabs is 100 each. A value of -1 leaves
    // each tab as wide as its text and padding.
    const float tabWidth = options.width >= 0 && !texts.empty()
                               ? options.width * scale.x / static_cast<float>(texts.size())
                               : -1;
    int result = selected;
    ImGui::BeginGroup();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) ImGui::SameLine(0, 1);
        // The toolbar uses one ordinal for all its tabs, and the index tells them apart within it.
        ImGui::PushID(static_cast<int>(i));
        const std::vector<RichTextSpan> spans = Spans(texts[i]);
        ImVec2 size = SpansSize(spans) + ImGui::GetStyle().FramePadding * 2.0f;
        if (tabWidth >= 0) size.x = tabWidth;
        if (options.height >= 0) size.y = options.height * scale.y;
        // A selection outside the list highlights no tab and is returned unchanged unless one is
        // clicked.
        const bool chosen = static_cast<int>(i) == selected;
        if (chosen) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (ImGui::Button("##tab", size)) result = static_cast<int>(i);
        if (chosen) ImGui::PopStyleColor();
        DrawSpansIn(spans, {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()}, TextAnchor::MiddleCenter);
        NoteRect(name + "/" + texts[i]);
        ImGui::PopID();
    }
    // The group turns the tabs into a single item, so the rectangle noted next covers the whole
    // toolbar.
    ImGui::EndGroup();
    NoteRect(name);
    return result;
}

// ImGui lays out in one pass and cannot know the room left before the items that follow.
void ImGuiBackend::FlexibleSpace() {}

void ImGuiBackend::BeginVertical(const GUIStyle* style)
{
    if (!m_inPass) return;
    Current current(m_context);
    // Comes before the new scope is pushed, so the group counts as an item of its parent and takes
    // its place in the parent's row.
    BeforeLayoutItem();
    ImGui::BeginGroup();
    Scope scope = Scope::Of(Scope::Kind::Group);
    scope.framed = style != nullptr && style->name == "box";
    OpenScope(scope);
}

void ImGuiBackend::BeginHorizontal(const GUIStyle* style)
{
    if (!m_inPass) return;
    Current current(m_context);
    BeforeLayoutItem();
    ImGui::BeginGroup();
    Scope scope = Scope::Of(Scope::Kind::Group);
    scope.horizontal = true;
    scope.framed = style != nullptr && style->name == "box";
    OpenScope(scope);
}

void ImGuiBackend::EndGroup()
{
    // An end call whose innermost scope is not a group is ignored, so a stray one cannot close a
    // window or a scroll view.
    if (!m_inPass || m_scopes.back().kind != Scope::Kind::Group) return;
    Current current(m_context);
    CloseTop();
}

Vector2 ImGuiBackend::BeginScrollView(const Vector2& position, const GUILayoutOptions& options)
{
    if (!m_inPass) return position;
    Current current(m_context);
    BeforeLayoutItem();
    const std::string name = NameItem({}, "<ScrollView>");
    // Where no size is set, 0 remains, which ImGui takes as all the room left on that axis.
    const ImVec2 size = ItemSizeFor(options, {0, 0});
    return OpenScrollView(name, position, {size.x, size.y}, Scope::Of(Scope::Kind::ScrollView));
}

// The position the caller holds is ours from the last pass unless it set one since: only then
// does it move the view, so the wheel's scrolling in between stands.
Vector2 ImGuiBackend::OpenScrollView(const std::string& name, const Vector2& position, Vector2 pixels, Scope scope)
{
    const auto answered = m_scrollAnswers.find(name);
    // Compared exactly, as an untouched position comes back as the very value stored. If the last
    // answer was 40 and the wheel has since moved the view to 80, a caller passing 40 leaves it
    // there and receives 80. A view without an earlier answer starts at the caller's position.
    if (answered == m_scrollAnswers.end() || answered->second != position) {
        ImGui::SetNextWindowScroll(ToPixels(position));
    }
    // The id comes from the recorded name, which counts scroll views in order of appearance, so
    // adding one earlier in the pass shifts the state of those after it.
    ImGui::BeginChild(ImGui::GetID(name.data(), name.data() + name.size()), {pixels.x, pixels.y}, false,
                      ImGuiWindowFlags_HorizontalScrollbar);
    OpenScope(scope);
    ImGui::SetWindowFontScale(Scale().y);
    // Read after BeginChild, which applies the target and limits it to the content, so a position
    // past the end comes back as the real one.
    const Vector2 now = ToUnits({ImGui::GetScrollX(), ImGui::GetScrollY()});
    m_scrollAnswers[name] = now;
    const ImVec2 at = ImGui::GetWindowPos();
    m_rects[name] = {at.x, at.y, ImGui::GetWindowWidth(), ImGui::GetWindowHeight()};
    return now;
}

void ImGuiBackend::EndScrollView()
{
    // The two kinds of scroll view are closed by their own end calls; this one does nothing for a
    // view opened at a fixed rectangle.
    if (!m_inPass || m_scopes.back().kind != Scope::Kind::ScrollView) return;
    Current current(m_context);
    CloseTop();
}

// ---- Items at fixed rectangles ----

void ImGuiBackend::BoxAt(const Rect& rect, std::string_view text)
{
    if (!m_inPass) return;
    Current current(m_context);
    const std::string name = NameItem(text, "<Box>");
    FontScope font(&GUI::skin()->box);
    const ImRect box = ScreenRect(rect);
    // Drawn straight to the draw list with no ImGui item, so the box takes no clicks and leaves
    // the layout cursor alone. There is no last item to read either, so the rectangle is recorded
    // directly.
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(box.Min, box.Max, ImGui::GetColorU32(ImGuiCol_FrameBg));
    list->AddRect(box.Min, box.Max, ImGui::GetColorU32(ImGuiCol_Border));
    DrawSpansIn(Spans(text), box, TextAnchor::UpperCenter);
    m_rects[name] = {box.Min.x, box.Min.y, box.GetWidth(), box.GetHeight()};
}

bool ImGuiBackend::ButtonAt(const Rect& rect, std::string_view text)
{
    if (!m_inPass) return false;
    Current current(m_context);
    const std::string name = NameItem(text, "<Button>");
    FontScope font(&GUI::skin()->button);
    IdScope scope(NextOrdinal());
    const ImRect box = ScreenRect(rect);
    const SavedCursor cursor = SavedCursor::Take();
    ImGui::SetCursorScreenPos(box.Min);
    // At least one pixel each way, because ImGui reads a size of 0 as a request to fit the label.
    const bool pressed = ImGui::Button("##button", {std::max(box.GetWidth(), 1.0f), std::max(box.GetHeight(), 1.0f)});
    DrawSpansIn(Spans(text), box, TextAnchor::MiddleCenter);
    NoteRect(name);
    cursor.Restore();
    return pressed;
}

void ImGuiBackend::LabelAt(const Rect& rect, std::string_view text, const GUIStyle* style)
{
    if (!m_inPass) return;
    Current current(m_context);
    const std::string name = NameItem(text, "<Label>");
    const GUIStyle* look = style != nullptr ? style : &GUI::skin()->label;
    FontScope font(look);
    const ImRect box = ScreenRect(rect);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Cuts the text at the rectangle, within whatever clipping already applies; the recorded
    // rectangle is the uncut one.
    list->PushClipRect(box.Min, box.Max, true);
    DrawSpansIn(Spans(text), box, look->alignment);
    list->PopClipRect();
    m_rects[name] = {box.Min.x, box.Min.y, box.GetWidth(), box.GetHeight()};
}

Vector2 ImGuiBackend::BeginScrollViewAt(const Rect& rect, const Vector2& position, const Rect& content)
{
    if (!m_inPass) return position;
    Current current(m_context);
    const std::string name = NameItem({}, "<ScrollView>");
    const ImVec2 scale = Scale();
    const ImRect box = ScreenRect(rect);
    Scope scope = Scope::Of(Scope::Kind::ScrollViewAt);
    // Taken before the cursor moves to the rectangle. CloseTop puts it back when the view ends, so
    // the view takes no room in the flow.
    scope.cursor = SavedCursor::Take();
    ImGui::SetCursorScreenPos(box.Min);
    // Applies to the next window begun, so it must come before OpenScrollView. The scrollable area
    // runs from 0 to the content's far edges: an xMax of 400 at scale 2 makes it 800 pixels wide,
    // and negative edges count as 0.
    ImGui::SetNextWindowContentSize(
        {std::max(content.xMax(), 0.0f) * scale.x, std::max(content.yMax(), 0.0f) * scale.y});
    // At least one pixel, since BeginChild takes 0 as the remaining room and a negative size as a
    // distance from the far edge.
    return OpenScrollView(name, position, {std::max(box.GetWidth(), 1.0f), std::max(box.GetHeight(), 1.0f)}, scope);
}

void ImGuiBackend::EndScrollViewAt()
{
    if (!m_inPass || m_scopes.back().kind != Scope::Kind::ScrollViewAt) return;
    Current current(m_context);
    CloseTop();
}

}  // namespace Engine
