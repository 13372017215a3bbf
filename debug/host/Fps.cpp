#include "debug/host/Fps.h"

namespace Quillborne::DebugConsole {

Debugger::Fps::Fps(float refreshInterval) : m_refreshInterval(refreshInterval) {}
void Debugger::Fps::Update(float, float) {}
void Debugger::Fps::SetRefreshInterval(float) {}
void Debugger::Fps::Reset() {}

}  // namespace Quillborne::DebugConsole
