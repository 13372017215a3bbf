#include "debug/host/DebuggerManager.h"

#include <stdexcept>

namespace Quillborne::DebugConsole {

IWindow* DebuggerManager::RegisterDebuggerWindow(std::string_view path, std::unique_ptr<IWindow> debuggerWindow,
                                                 std::span<const std::any> args)
{
    if (path.empty()) throw std::invalid_argument("Path is invalid.");
    if (debuggerWindow == nullptr) throw std::invalid_argument("Debugger window is invalid.");
    IWindow* page = debuggerWindow.get();
    // A refused duplicate is destroyed here and never woken: waking it would subscribe a page
    // that nothing owns or draws.
    if (!m_debuggerWindowRoot.RegisterWindow(path, std::move(debuggerWindow))) return nullptr;
    page->OnWindowAwake(args);
    return page;
}

IWindow* DebuggerManager::GetDebuggerWindow(std::string_view path) const { return m_debuggerWindowRoot.GetWindow(path); }
bool DebuggerManager::SelectDebuggerWindow(std::string_view path) { return m_debuggerWindowRoot.SelectWindow(path); }

}  // namespace Quillborne::DebugConsole
