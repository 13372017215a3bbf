// One alignment tag of a TextPro text: its kind and where it stands, first in the text without
// tags, then in the laid-out lines.
#pragma once

namespace Quillborne::Framework::UI {

enum class AlignType { Right = 0, Left = 1, Center = 2 };

struct AlignData {
    AlignType alignType = AlignType::Right;
    int startCharIndex = 0;
    int lineEndCharIndex = 0;
    int lineStartCharIndex = 0;
    int lineIndex = 0;
    bool operator==(const AlignData&) const = default;
};

}  // namespace Quillborne::Framework::UI
