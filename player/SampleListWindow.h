// The sample list window of the shipped UI bundle: a window whose one child is a list of rows.
#pragma once

#include "ui/windows/UIWindowBase.h"

namespace Quillborne::Player {

class SampleListView;

class SampleListWindow final : public Framework::UI::UIWindowBase {
public:
    // Makes the template's component names "SampleListWindow", "SampleListView" and
    // "SampleListRow" build the player's classes; calling again is harmless.
    static void Register();

    // The list child; null (logged) when the template has none.
    SampleListView* List();
};

}  // namespace Quillborne::Player
