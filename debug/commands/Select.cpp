#include "debug/commands/Select.h"

namespace Quillborne::DebugConsole {

Debugger::Select::Select() = default;
Debugger::Select::~Select() = default;

void Debugger::Select::OnWindowAwake(std::span<const std::any>) {}
void Debugger::Select::OnWindowDestroy() {}
void Debugger::Select::OnWindowEnter() {}
void Debugger::Select::OnWindowExit() {}
void Debugger::Select::OnWindowStay(float, float) {}
void Debugger::Select::OnWindowDraw() {}

}  // namespace Quillborne::DebugConsole
