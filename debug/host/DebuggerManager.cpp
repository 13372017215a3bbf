#include "debug/host/DebuggerManager.h"

namespace Quillborne::DebugConsole {

IWindow* DebuggerManager::RegisterDebuggerWindow(std::string_view, std::unique_ptr<IWindow>, std::span<const std::any>)
{
    return nullptr;
}
IWindow* DebuggerManager::GetDebuggerWindow(std::string_view path) const { return m_debuggerWindowRoot.GetWindow(path); }
bool DebuggerManager::SelectDebuggerWindow(std::string_view path) { return m_debuggerWindowRoot.SelectWindow(path); }

}  // namespace Quillborne::DebugConsole
