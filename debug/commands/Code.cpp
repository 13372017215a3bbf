#include "debug/commands/Code.h"

namespace Quillborne::DebugConsole {

Debugger::Code::Code() = default;
Debugger::Code::~Code() = default;

void Debugger::Code::OnWindowAwake(std::span<const std::any>) {}
void Debugger::Code::OnWindowDestroy() {}
void Debugger::Code::OnWindowEnter() {}
void Debugger::Code::OnWindowExit() {}
void Debugger::Code::OnWindowStay(float, float) {}
void Debugger::Code::OnWindowDraw() {}

}  // namespace Quillborne::DebugConsole
