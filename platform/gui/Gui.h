// The immediate-mode GUI that components draw in their OnGUI pass: GUI (the pass, the skin,
// the scale, items at fixed rectangles) and GUILayout (items that flow in groups), both
// forwarding to the installed backend. Without a backend every item draws nothing and answers
// as if untouched (a button false, a field its own text, a scroll view its own position).
// Groups and scroll views are held by scopes, so an exception closes what it opened.
// Main thread only.
#pragma once

#include "platform/engine/Math.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/IGuiBackend.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// The GUI transform: a scaling (x, y, z) of every rectangle and size.
struct GUIMatrix {
    float x = 1, y = 1, z = 1;
    bool operator==(const GUIMatrix&) const = default;
    static GUIMatrix Scale(float s) { return {s, s, 1}; }
};

class GUI {
public:
    GUI() = delete;

    // Installs a backend (null: none) and returns the installed one, which GUI owns.
    static IGuiBackend* SetBackend(std::unique_ptr<IGuiBackend> backend);
    static IGuiBackend* backend();

    // The world's GUI pass; a pass is open between the two.
    static void BeginPass();
    static void EndPass();

    // Never null: the default skin unless one is set (a null set restores the default).
    static const GUISkin* skin();
    static void SetSkin(const GUISkin* skin);
    static const GUISkin& DefaultSkin();
    static GUIMatrix matrix();
    static void SetMatrix(const GUIMatrix& matrix);
    // The current skin's style of that name ("box"), or null.
    static const GUIStyle* Style(const std::string& name);

    static void Box(const Rect& rect, std::string_view text);
    static bool Button(const Rect& rect, std::string_view text);
    static void Label(const Rect& rect, std::string_view text, const GUIStyle* style = nullptr);
    static void DragWindow(const Rect& strip);

    // Restores the skin and the matrix it found, however its scope is left.
    class StateScope {
    public:
        StateScope();
        StateScope(const StateScope&) = delete;
        StateScope& operator=(const StateScope&) = delete;
        ~StateScope();

    private:
        const GUISkin* m_skin;
        GUIMatrix m_matrix;
    };

    // A scroll view at a fixed rectangle over a content area; `position` is updated at once
    // with the position after this pass's scrolling.
    class ScrollViewScope {
    public:
        ScrollViewScope(const Rect& rect, Vector2& position, const Rect& content);
        ScrollViewScope(const ScrollViewScope&) = delete;
        ScrollViewScope& operator=(const ScrollViewScope&) = delete;
        ~ScrollViewScope();
    };
};

class GUILayout {
public:
    GUILayout() = delete;

    static Rect Window(int id, const Rect& rect, const std::function<void(int)>& content, std::string_view title,
                       const GUIStyle* style = nullptr);
    static void Label(std::string_view text, const GUILayoutOptions& options = {});
    static void Label(std::string_view text, const GUIStyle* style, const GUILayoutOptions& options = {});
    static bool Button(std::string_view text, const GUILayoutOptions& options = {});
    static bool Button(const Texture2D* image, std::string_view text, const GUIStyle* style,
                       const GUILayoutOptions& options = {});
    static bool RepeatButton(std::string_view text, const GUILayoutOptions& options = {});
    static bool Toggle(bool value, std::string_view text, const GUILayoutOptions& options = {});
    static std::string TextField(std::string_view text, int maxLength, const GUILayoutOptions& options = {});
    static int Toolbar(int selected, std::span<const std::string> texts, const GUILayoutOptions& options = {});
    static void FlexibleSpace();

    class VerticalScope {
    public:
        explicit VerticalScope(const GUIStyle* style = nullptr);
        VerticalScope(const VerticalScope&) = delete;
        VerticalScope& operator=(const VerticalScope&) = delete;
        ~VerticalScope();
    };
    class HorizontalScope {
    public:
        explicit HorizontalScope(const GUIStyle* style = nullptr);
        HorizontalScope(const HorizontalScope&) = delete;
        HorizontalScope& operator=(const HorizontalScope&) = delete;
        ~HorizontalScope();
    };
    // `position` is updated at once with the position after this pass's scrolling.
    class ScrollViewScope {
    public:
        ScrollViewScope(Vector2& position, const GUILayoutOptions& options = {});
        ScrollViewScope(const ScrollViewScope&) = delete;
        ScrollViewScope& operator=(const ScrollViewScope&) = delete;
        ~ScrollViewScope();
    };
};

}  // namespace Engine
