// The player's guide window: the window the guide opens under the template name "GuideWindow",
// with the mask, the default tip, the custom tip texts and the hand hints of the template.
#pragma once

#include "ui/guide/GuideWindowBase.h"

namespace Quillborne::Player {

class GuideWindow final : public Framework::UI::GuideWindowBase {
public:
    // Makes the template's component name "GuideWindow" build this class; calling again is harmless.
    static void Register();
};

}  // namespace Quillborne::Player
