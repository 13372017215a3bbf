// The sample window of the shipped UI bundle, as the player opens it: it says when it opens
// and when its enter animation has played.
#pragma once

#include "ui/windows/UIViewWindowBase.h"

namespace Quillborne::Player {

class SampleWindow final : public Framework::UI::UIViewWindowBase {
public:
    // Makes the template's component name "SampleWindow" build this class; calling again is harmless.
    static void Register();

protected:
    void OnOpen() override;
    void OnCompleteEnterAnim() override;
};

}  // namespace Quillborne::Player
