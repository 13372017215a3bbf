// The GUI backend that draws with Dear ImGui: every pass becomes one ImGui frame in a context
// of its own, rendered without a GPU into a DrawList (plus the font atlas as RGBA pixels) for the
// software rasteriser. Input is injected (by tests, or by the player from its pointer and keys)
// and reaches ImGui at the start of the next pass.
#pragma once

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/gui/DrawList.h"
#include "platform/gui/IGuiBackend.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImGuiContext;

namespace Engine {

class ImGuiBackend final : public IGuiBackend {
public:
    // The texture id the draw commands give the font atlas.
    static constexpr int kFontTexture = 1;

    ImGuiBackend();
    ImGuiBackend(const ImGuiBackend&) = delete;
    ImGuiBackend& operator=(const ImGuiBackend&) = delete;
    ~ImGuiBackend() override;

    // Each injected pointer state is seen by one pass, in order (down then up is a click over
    // two passes); the last one stays.
    void InjectPointer(Vector2 pixelsTopLeft, bool down);
    void InjectText(std::string_view utf8);
    // One key press per pass, in order (Return, Back as backspace, Escape, Space).
    void InjectKey(KeyCode key);
    // Positive scrolls up, as a mouse wheel turned away.
    void InjectWheel(float delta);

    // The last finished pass's drawing.
    const DrawList& LastFrame() const { return m_lastFrame; }
    const std::vector<std::uint8_t>& FontAtlasRgba() const { return m_fontRgba; }
    int FontAtlasWidth() const { return m_fontWidth; }
    int FontAtlasHeight() const { return m_fontHeight; }
    // Where an item of the last pass was drawn, in screen pixels. Items are named as the
    // recording backend names them: their raw text, "<Button>" and the like for an empty text,
    // "#n" appended to the n-th repeat of a name; a text field is always "<TextField>" and a
    // toolbar's tab "<Toolbar>/" followed by the tab's text.
    std::optional<Rect> LastItemRect(std::string_view id) const;
    // Every named item of the last pass, by name.
    const std::map<std::string, Rect, std::less<>>& LastItemRects() const { return m_lastRects; }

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
    Vector2 BeginScrollView(const Vector2& position, const GUILayoutOptions& options) override;
    void EndScrollView() override;

    void BoxAt(const Rect& rect, std::string_view text) override;
    bool ButtonAt(const Rect& rect, std::string_view text) override;
    void LabelAt(const Rect& rect, std::string_view text, const GUIStyle* style) override;
    Vector2 BeginScrollViewAt(const Rect& rect, const Vector2& position, const Rect& content) override;
    void EndScrollViewAt() override;

private:
    class Current;
    struct Scope;
    struct PointerState {
        Vector2 position;
        bool down = false;
    };

    std::string NameItem(std::string_view text, std::string_view kindName);
    void NoteRect(const std::string& name);
    int NextOrdinal();
    void BeforeLayoutItem();
    void OpenScope(Scope scope);
    Vector2 OpenScrollView(const std::string& name, const Vector2& position, Vector2 pixels, Scope scope);
    void CloseScopesAbove(std::size_t depth);
    void CloseTop();
    void FeedInput();
    void KeepDrawData();

    ImGuiContext* m_context = nullptr;
    bool m_inPass = false;
    std::vector<Scope> m_scopes;
    std::map<std::string, int, std::less<>> m_repeats;
    std::map<std::string, Rect, std::less<>> m_rects;
    std::map<std::string, Rect, std::less<>> m_lastRects;
    std::map<std::string, Vector2, std::less<>> m_scrollAnswers;

    std::deque<PointerState> m_pointerQueue;
    PointerState m_pointer{{-1e6f, -1e6f}, false};
    std::string m_text;
    std::deque<KeyCode> m_keys;
    std::optional<KeyCode> m_keyDown;
    float m_wheel = 0;

    DrawList m_lastFrame;
    std::vector<std::uint8_t> m_fontRgba;
    int m_fontWidth = 0;
    int m_fontHeight = 0;
};

}  // namespace Engine
