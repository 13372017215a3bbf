// A UI text whose lines may each carry an alignment tag of their own in rich text: a line
// holding <align="right">, <align="left"> or <align="center"> is moved flush right, flush left
// or centred in the text's rectangle, and the tags are not shown. Without rich text the tags
// are ordinary characters.
#pragma once

#include "platform/engine/ui/Graphic.h"
#include "ui/text/AlignData.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework::UI {

class TextPro : public Engine::Text {
public:
    static constexpr std::u32string_view alignRightString = U"<align=\"right\">";
    static constexpr std::u32string_view alignLeftString = U"<align=\"left\">";
    static constexpr std::u32string_view alignCenterString = U"<align=\"center\">";

    // The text without its tags, and the tags in order of discovery, each at its character
    // index in the text without tags. A tag is one only when a character follows it. Removing
    // a tag may join the characters around it into another; that one is found too, and so is
    // a tag that ends up at index 0.
    static std::string DealWithTextContent(std::string_view content, std::vector<AlignData>& alignDatas);
    // Places each tag on its line of the last layout, keeps the first tag of each line and
    // drops the others and those past the shown characters.
    void RemoveSameAlignData(std::vector<AlignData>& alignDatas) const;

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;
};

}  // namespace Quillborne::Framework::UI
