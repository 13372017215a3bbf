/*
 * Registers the five joystick component types with the engine's registry, one call per type. A
 * further kind needs its own call here.
 */
#include "ui/joystick/JoystickComponents.h"

#include "platform/engine/assets/ComponentRegistry.h"
#include "ui/joystick/UIJoyStick.h"
#include "ui/joystick/UIJoyStickBase.h"
#include "ui/joystick/UIJoyStick_BgMove.h"
#include "ui/joystick/UIJoyStick_Ro.h"
#include "ui/joystick/UIJoyStick_hide.h"

namespace Quillborne::Framework::UI {

// The void casts drop each result, so a caller is not told how a registration went.
void RegisterJoystickComponents()
{
    (void)Engine::ComponentRegistry::Register<UIJoyStickBase>();
    (void)Engine::ComponentRegistry::Register<UIJoyStick>();
    (void)Engine::ComponentRegistry::Register<UIJoyStick_BgMove>();
    (void)Engine::ComponentRegistry::Register<UIJoyStick_Ro>();
    (void)Engine::ComponentRegistry::Register<UIJoyStick_hide>();
}

}  // namespace Quillborne::Framework::UI
