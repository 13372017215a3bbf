// A font: the stand-in lays text out in fixed-width cells, so a font is its name and the width
// of one cell as a share of the font size. Stored as a small JSON document:
//   {"advance": 0.5}
#pragma once

#include "platform/engine/assets/Asset.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Font : public Asset {
public:
    static constexpr AssetType AssetKind = AssetType::Font;
    // The cell width of a text without a font.
    static constexpr float DefaultAdvance = 0.5f;

    Font(std::string name, float advance);
    // None, with `error` set, unless the text is a JSON object whose "advance" (when given) is a
    // number in (0, 4].
    static std::shared_ptr<Font> FromJson(std::string name, std::string_view text, std::string& error);

    // Cell width = font size * advance.
    float advance() const { return m_advance; }

private:
    float m_advance;
};

}  // namespace Engine
