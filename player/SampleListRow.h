// One row of the sample list: its label shows the entry's number.
#pragma once

#include "ui/lists/IUListItemView.h"

namespace Quillborne::Player {

class SampleListRow final : public Framework::UI::IUListItemView {
public:
    void SetData(const std::any& data) override;
};

}  // namespace Quillborne::Player
