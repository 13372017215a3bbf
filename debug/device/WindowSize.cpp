#include "debug/device/WindowSize.h"

namespace Quillborne::DebugConsole {

Debugger::WindowSize::WindowSize() = default;
Debugger::WindowSize::~WindowSize() = default;

void Debugger::WindowSize::OnWindowAwake(std::span<const std::any>) {}
void Debugger::WindowSize::OnWindowDestroy() {}
void Debugger::WindowSize::OnWindowEnter() {}
void Debugger::WindowSize::OnWindowExit() {}
void Debugger::WindowSize::OnWindowStay(float, float) {}
void Debugger::WindowSize::OnWindowDraw() {}

}  // namespace Quillborne::DebugConsole
