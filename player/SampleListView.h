// The sample window's list: a simple list whose clicks the player prints.
#pragma once

#include "ui/lists/USimpleListView.h"

namespace Quillborne::Player {

class SampleListView final : public Framework::UI::USimpleListView {
public:
    void OnClick(int index) override;
    // The data index clicked last; -1 before any click.
    int lastClicked() const { return m_lastClicked; }

private:
    int m_lastClicked = -1;
};

}  // namespace Quillborne::Player
