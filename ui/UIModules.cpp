// The registration of every component class of the UI layer.
#include "ui/UIModules.h"

#include "ui/guide/GuideComponents.h"
#include "ui/input/InputComponents.h"
#include "ui/joystick/JoystickComponents.h"
#include "ui/lists/ListComponents.h"
#include "ui/text/TextComponents.h"
#include "ui/widgets/WidgetComponents.h"
#include "ui/windows/WindowComponents.h"
#include "ui/world/WorldComponents.h"

namespace Quillborne::Framework {

void RegisterUIModules()
{
    UI::RegisterInputComponents();
    UI::RegisterListComponents();
    UI::RegisterTextComponents();
    UI::RegisterWidgetComponents();
    UI::RegisterWindowComponents();
    UI::RegisterGuideComponents();
    UI::RegisterJoystickComponents();
    UI::RegisterWorldComponents();
}

namespace {

// The build puts this file on the link line of every binary that links the layer, so linking
// the layer registers its components before main, before the first template names one.
[[maybe_unused]] const bool s_registered = (RegisterUIModules(), true);

}  // namespace

}  // namespace Quillborne::Framework
