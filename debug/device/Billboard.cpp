#include "debug/device/Billboard.h"

namespace Quillborne::DebugConsole {

Debugger::Billboard::Billboard() = default;
Debugger::Billboard::~Billboard() = default;

void Debugger::Billboard::OnWindowAwake(std::span<const std::any>) {}
void Debugger::Billboard::OnWindowDestroy() {}
void Debugger::Billboard::OnWindowEnter() {}
void Debugger::Billboard::OnWindowExit() {}
void Debugger::Billboard::OnWindowStay(float, float) {}
void Debugger::Billboard::OnWindowDraw() {}

}  // namespace Quillborne::DebugConsole
