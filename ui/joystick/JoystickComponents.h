// Makes the joystick components known to templates by their full names. Safe to call again.
#pragma once

namespace Quillborne::Framework::UI {

void RegisterJoystickComponents();

}  // namespace Quillborne::Framework::UI
