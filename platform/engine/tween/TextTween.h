// The text tween: types a string into a text over a duration, character by character from an
// empty text. With rich text on, markup tags (<b>, <i>, <size=..>, <color=..>, <material=..>,
// <quad ..>) take no time and never show in part: each prefix holds only whole tags, and the
// tags it leaves open are closed at its end, so every step is well-formed markup. A string is
// cut only between UTF-8 code points.
#pragma once

#include "platform/engine/tween/Tweener.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Text;

struct TextTweenOptions {
    // Markup tags are typed whole and take no time; off, every character counts, '<' included.
    bool richText = true;
    TweenOptions tween;
};

class TextReveal {
public:
    TextReveal(std::string text, bool richText);

    // The characters that take time: code points outside tags (every code point without rich text).
    std::size_t Length() const { return m_length; }
    // The text with its first `count` timed characters shown.
    std::string Prefix(std::size_t count) const;
    const std::string& text() const { return m_text; }

private:
    struct Piece {
        std::size_t begin = 0, end = 0;  // bytes of the text
        bool isTag = false;
        bool opens = false;    // an opening tag of a pair (closed by </name>)
        bool closes = false;   // a closing tag
        std::string name;      // a tag's name
    };
    std::string m_text;
    std::vector<Piece> m_pieces;
    std::size_t m_length = 0;
};

// Empties the target and types `endValue` into it over `duration` seconds (linear in the
// timed characters unless the options name an ease). The tween belongs to the target:
// Tweener::KillTarget(target) stops it, and it ends quietly when the target is destroyed.
TweenHandle DoText(Text& target, std::string endValue, float duration, TextTweenOptions options = {});

}  // namespace Engine
