// One named text style for one language: the layout settings a style gives a UI text.
#pragma once

#include "platform/engine/ui/TextLayout.h"

#include <string>

namespace Quillborne::Framework::UI {

struct TextStyleData {
    std::string fontName;
    int fontSize = 14;
    Engine::FontStyle fontStyle = Engine::FontStyle::Normal;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    Engine::TextAnchor alignment = Engine::TextAnchor::UpperLeft;
    // Carried with the style; neither applied to a text nor taken from one.
    bool alignByGeometry = false;
    bool richText = true;
    Engine::HorizontalWrapMode horizontalOverflow = Engine::HorizontalWrapMode::Wrap;
    Engine::VerticalWrapMode verticalOverflow = Engine::VerticalWrapMode::Truncate;
    float lineSpacing = 1;

    bool operator==(const TextStyleData&) const = default;
};

}  // namespace Quillborne::Framework::UI
