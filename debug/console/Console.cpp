#include "debug/console/Console.h"

namespace Quillborne::DebugConsole {

Debugger::Console::Console() = default;
Debugger::Console::~Console() = default;

void Debugger::Console::OnWindowAwake(std::span<const std::any>) {}
void Debugger::Console::OnWindowDestroy() {}
void Debugger::Console::OnWindowEnter() {}
void Debugger::Console::OnWindowExit() {}
void Debugger::Console::OnWindowStay(float, float) {}
void Debugger::Console::OnWindowDraw() {}
void Debugger::Console::RefreshCount() {}
int Debugger::Console::InfoCount() const { return 0; }
int Debugger::Console::WarningCount() const { return 0; }
int Debugger::Console::ErrorCount() const { return 0; }

}  // namespace Quillborne::DebugConsole
