#include "debug/commands/Button.h"

namespace Quillborne::DebugConsole {

Debugger::Button::Button() = default;
Debugger::Button::~Button() = default;

void Debugger::Button::OnWindowAwake(std::span<const std::any>) {}
void Debugger::Button::OnWindowDestroy() {}
void Debugger::Button::OnWindowEnter() {}
void Debugger::Button::OnWindowExit() {}
void Debugger::Button::OnWindowStay(float, float) {}
void Debugger::Button::OnWindowDraw() {}

}  // namespace Quillborne::DebugConsole
