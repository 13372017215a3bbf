// The immediate-mode GUI's plain types: styles and the skin that holds them, the size
// options of a layout item, and what a backend reports of one item.
#pragma once

#include "platform/engine/Math.h"

#include <string>

namespace Engine {

class Texture2D;

// Where a style puts its text inside the item's rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// How an item looks: a name (a skin finds its styles by it), a font size (0: the skin's own)
// and the text's anchor. A default style is "empty": it draws with the backend's defaults.
struct GUIStyle {
    std::string name;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// The styles of every kind of item, and any further named ones ("box" is the framed group).
struct GUISkin {
    std::string name = "default";
    GUIStyle box{"box"};
    GUIStyle label{"label"};
    GUIStyle button{"button"};
    GUIStyle toggle{"toggle"};
    GUIStyle textField{"textfield"};
    GUIStyle window{"window"};
    GUIStyle scrollView{"scrollview"};

    // The style of that name, or null.
    const GUIStyle* FindStyle(const std::string& styleName) const;
};

// The size options of a layout item (GUILayout.Width, Height, MaxWidth); a value below 0 is
// not set, and the backend sizes the item to its content.
struct GUILayoutOptions {
    float width = -1;
    float height = -1;
    float maxWidth = -1;
};

// The kinds of item a pass draws, as a recording backend reports them.
enum class GUIItemKind {
    Window, DragWindow, Label, Button, RepeatButton, Toggle, TextField, Toolbar, FlexibleSpace,
    BeginVertical, BeginHorizontal, EndGroup, BeginScrollView, EndScrollView, Box
};

}  // namespace Engine
