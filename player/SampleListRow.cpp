/*
 * Writes a row's label from its entry, so 7 reads "Row 7".
 */
#include "player/SampleListRow.h"

#include <string>

namespace Quillborne::Player {

void SampleListRow::SetData(const std::any& data)
{
    // The pointer form gives null instead of throwing when the data holds no int, and the label is
    // then blanked.
    const int* number = std::any_cast<int>(&data);
    SetText("Txt_Label", number ? "Row " + std::to_string(*number) : std::string());
}

}  // namespace Quillborne::Player
