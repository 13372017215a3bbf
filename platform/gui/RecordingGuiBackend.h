// A GUI backend that draws nothing: it records every item of a pass and answers from input a
// test scripted beforehand, so pages can be driven and inspected without a window or a GPU.
//
// Every item has an id: its raw text, or the kind's name in angle brackets when the text is
// empty ("<Button>"); groups, scroll views and toolbars are always "<BeginVertical>",
// "<BeginHorizontal>", "<ScrollView>", "<Toolbar>", and a window is its title. The n-th item of
// the same id in one pass is "id#n" (n from 2), so "Clear", "Clear#2".
//
// Scripted input waits for the next pass that draws an item of its id (of a kind that takes
// it), answers there once and is gone; a hold lasts until released.
#pragma once

#include "platform/engine/Math.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/IGuiBackend.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class RecordingGuiBackend final : public IGuiBackend {
public:
    struct Item {
        GUIItemKind kind = GUIItemKind::Label;
        std::string id;
        // The raw text given (a text field's text before this pass's typing).
        std::string text;
        // At-items: the given rectangle. Layout items: the flow layout's, scaled by
        // GUI::matrix(). A window: its rectangle after dragging.
        Rect rect;
        // What a button, repeat button or toggle answered (a toggle: its value after this pass).
        bool value = false;
        // What a toolbar answered.
        int selected = 0;
        // A toolbar's tab texts.
        std::vector<std::string> texts;
        const GUIStyle* style = nullptr;
        const Texture2D* image = nullptr;
        // What a scroll view answered; a text field's answer.
        Vector2 position;
        std::string answer;
    };

    // ---- Scripted input ----
    // Button and ButtonAt answer true, a toggle answers !value, a repeat button true once.
    void Press(std::string_view id);
    // A repeat button answers true in every pass until released.
    void Hold(std::string_view id);
    void Release(std::string_view id);
    // A text field answers `text`, cut to its maxLength code points.
    void Type(std::string_view id, std::string_view text);
    void SelectTab(std::string_view toolbarId, int index);
    // A scroll view answers `position` as its new position.
    void Scroll(std::string_view id, const Vector2& position);
    // A window answers its rectangle moved by `delta`.
    void Drag(std::string_view windowTitle, const Vector2& delta);
    // Whether scripted input (holds aside) still waits for its item.
    bool HasPendingInput() const;

    // ---- What was drawn ----
    // The items of the last finished pass, in drawing order.
    const std::vector<Item>& Items() const { return m_last; }
    // The items drawn so far in the pass that is open.
    const std::vector<Item>& CurrentPass() const { return m_current; }
    // In the last finished pass: the item of that id, or null.
    const Item* Find(std::string_view id) const;
    std::vector<const Item*> FindAll(GUIItemKind kind) const;
    // The first item whose text (or a toolbar tab's text) contains `substring`, or null.
    const Item* FindText(std::string_view substring) const;
    // The passes finished so far.
    int PassCount() const { return m_passCount; }

    // ---- IGuiBackend ----
    void BeginPass() override;
    void EndPass() override;
    Rect Window(int id, const Rect& rect, const std::function<void(int)>& content, std::string_view title,
                const GUIStyle* style) override;
    void DragWindow(const Rect& strip) override;
    void Label(std::string_view text, const GUIStyle* style, const GUILayoutOptions& options) override;
    bool Button(std::string_view text, const Texture2D* image, const GUIStyle* style,
                const GUILayoutOptions& options) override;
    bool RepeatButton(std::string_view text, const GUILayoutOptions& options) override;
    bool Toggle(bool value, std::string_view text, const GUILayoutOptions& options) override;
    std::string TextField(std::string_view text, int maxLength, const GUILayoutOptions& options) override;
    int Toolbar(int selected, std::span<const std::string> texts, const GUILayoutOptions& options) override;
    void FlexibleSpace() override;
    void BeginVertical(const GUIStyle* style) override;
    void BeginHorizontal(const GUIStyle* style) override;
    void EndGroup() override;
    // Answers the scrolled or given position as it is: there is no content to clamp it against.
    Vector2 BeginScrollView(const Vector2& position, const GUILayoutOptions& options) override;
    void EndScrollView() override;
    void BoxAt(const Rect& rect, std::string_view text) override;
    bool ButtonAt(const Rect& rect, std::string_view text) override;
    void LabelAt(const Rect& rect, std::string_view text, const GUIStyle* style) override;
    Vector2 BeginScrollViewAt(const Rect& rect, const Vector2& position, const Rect& content) override;
    void EndScrollViewAt() override;

private:
    // An open group of the flow layout, in unscaled GUI units. Windows and At scroll views
    // float: they start a flow of their own and take no room in the one around them.
    enum class GroupKind { Vertical, Horizontal, ScrollView, ScrollViewAt, Window };
    struct Group {
        GroupKind kind = GroupKind::Vertical;
        std::size_t item = 0;  // index of the opening item in m_current
        Vector2 origin;
        Vector2 cursor;
        Vector2 extent;  // the room taken so far
        GUILayoutOptions options;
    };

    Item& Record(GUIItemKind kind, std::string_view text, std::string_view fallbackId);
    // Places a layout item of that size in the open group and returns its scaled rectangle.
    Rect Place(const Vector2& size);
    Group& Flow() { return m_groups.empty() ? m_root : m_groups.back(); }
    void Open(GroupKind kind, GUIItemKind itemKind, std::string_view id, Vector2 origin,
              const GUILayoutOptions& options);
    // Closes the innermost group, recording its end item.
    void CloseTop();
    void CloseIfTop(GroupKind kind, GroupKind orKind);
    void CloseDownTo(std::size_t depth);

    std::vector<Item> m_current;
    std::vector<Item> m_last;
    std::map<std::string, int, std::less<>> m_seen;
    std::vector<Group> m_groups;
    Group m_root;
    int m_passCount = 0;

    std::map<std::string, bool, std::less<>> m_presses;
    std::map<std::string, bool, std::less<>> m_holds;
    std::map<std::string, std::string, std::less<>> m_typed;
    std::map<std::string, int, std::less<>> m_tabs;
    std::map<std::string, Vector2, std::less<>> m_scrolls;
    std::map<std::string, Vector2, std::less<>> m_drags;
};

}  // namespace Engine
