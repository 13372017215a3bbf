#include "debug/host/Debugger.h"

namespace Quillborne::DebugConsole {

void Debugger::ShowUID() {}
void Debugger::AddMoney() {}
void Debugger::AddCardNum() {}
void Debugger::AddDiamond() {}
void Debugger::AddMoneyCustom(std::int32_t) {}
void Debugger::AddCardNumCustom(std::int32_t) {}
void Debugger::AddDiamondCustom(std::int32_t) {}

}  // namespace Quillborne::DebugConsole
