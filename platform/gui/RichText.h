// The GUI's rich-text spans: "<b>…</b>" and "<color=…>…</color>" (a colour as "#rrggbbaa",
// "#rrggbb" or one of the names "white", "yellow", "red"), nested, split into runs of one look.
// A tag that is malformed, unknown or never closed stays in the text as written, so any text
// draws as something readable.
#pragma once

#include "platform/engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct RichTextSpan {
    std::string text;
    Color color;
    bool bold = false;
    bool operator==(const RichTextSpan&) const = default;
};

class RichText {
public:
    RichText() = delete;

    // The runs in order, each non-empty and differing in look from its neighbours; text outside
    // any colour tag has `baseColor`.
    static std::vector<RichTextSpan> Parse(std::string_view text, const Color& baseColor = {1, 1, 1, 1});
    // The text as it shows: the recognised tags removed.
    static std::string Plain(std::string_view text);
};

}  // namespace Engine
