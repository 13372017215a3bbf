// What draws the immediate-mode GUI and feeds it input: a recording backend for tests, Dear
// ImGui for pictures. GUI (Gui.h) forwards every call to the backend installed there.
//
// Layout items flow in the current group (vertical unless a horizontal group is open); the
// "At" items sit at a fixed rectangle in the coordinates of the window or scroll view they are
// drawn in. Rectangles and sizes are in GUI units: the backend applies GUI::matrix()'s scale.
// Texts are the system's raw texts, with "<b>" and "<color=#rrggbbaa>" spans; a backend that
// draws them parses the spans, and never treats a text as a format.
#pragma once

#include "platform/engine/Math.h"
#include "platform/gui/GuiTypes.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

class IGuiBackend {
public:
    virtual ~IGuiBackend() = default;

    // Around every GUI pass of the world (GUI::BeginPass / EndPass). EndPass also closes
    // whatever a throwing caller left open.
    virtual void BeginPass() = 0;
    virtual void EndPass() = 0;

    // A draggable window: `content(id)` draws its items; returns the window's rectangle after
    // this pass's dragging.
    virtual Rect Window(int id, const Rect& rect, const std::function<void(int)>& content, std::string_view title,
                        const GUIStyle* style) = 0;
    // Inside a window: the strip (window coordinates) that drags it.
    virtual void DragWindow(const Rect& strip) = 0;

    virtual void Label(std::string_view text, const GUIStyle* style, const GUILayoutOptions& options) = 0;
    // True in the pass the button is released over (a click).
    virtual bool Button(std::string_view text, const Texture2D* image, const GUIStyle* style,
                        const GUILayoutOptions& options) = 0;
    // True in every pass while the button is held.
    virtual bool RepeatButton(std::string_view text, const GUILayoutOptions& options) = 0;
    // The new value: flipped in the pass it is clicked.
    virtual bool Toggle(bool value, std::string_view text, const GUILayoutOptions& options) = 0;
    // The field's text after this pass's typing, at most `maxLength` characters (code points).
    virtual std::string TextField(std::string_view text, int maxLength, const GUILayoutOptions& options) = 0;
    // A row of tabs; returns the selected index after this pass's clicks.
    virtual int Toolbar(int selected, std::span<const std::string> texts, const GUILayoutOptions& options) = 0;
    virtual void FlexibleSpace() = 0;

    // `style` null: an unframed group; the skin's "box": a framed one.
    virtual void BeginVertical(const GUIStyle* style) = 0;
    virtual void BeginHorizontal(const GUIStyle* style) = 0;
    virtual void EndGroup() = 0;
    // Returns the scroll position after this pass's scrolling; a position past the end is
    // clamped to the end (a y of the largest float scrolls to the bottom).
    virtual Vector2 BeginScrollView(const Vector2& position, const GUILayoutOptions& options) = 0;
    virtual void EndScrollView() = 0;

    virtual void BoxAt(const Rect& rect, std::string_view text) = 0;
    virtual bool ButtonAt(const Rect& rect, std::string_view text) = 0;
    virtual void LabelAt(const Rect& rect, std::string_view text, const GUIStyle* style) = 0;
    virtual Vector2 BeginScrollViewAt(const Rect& rect, const Vector2& position, const Rect& content) = 0;
    virtual void EndScrollViewAt() = 0;
};

}  // namespace Engine
