// The console's page tree: one root group, never replaced.
#pragma once

#include "debug/host/WindowGroup.h"

#include <any>
#include <memory>
#include <span>
#include <string_view>

namespace Quillborne::DebugConsole {

class DebuggerManager {
public:
    // An empty path throws std::invalid_argument("Path is invalid."), a null page
    // std::invalid_argument("Debugger window is invalid."); a segment naming a page that is not
    // a group throws WindowGroupTypeError. The page's OnWindowAwake runs only when the tree took
    // it. Returns the registered page (null when refused as a duplicate).
    IWindow* RegisterDebuggerWindow(std::string_view path, std::unique_ptr<IWindow> debuggerWindow,
                                    std::span<const std::any> args = {});
    IWindow* GetDebuggerWindow(std::string_view path) const;
    bool SelectDebuggerWindow(std::string_view path);
    WindowGroup& DebuggerWindowRoot() { return m_debuggerWindowRoot; }
    const WindowGroup& DebuggerWindowRoot() const { return m_debuggerWindowRoot; }

private:
    WindowGroup m_debuggerWindowRoot;
};

}  // namespace Quillborne::DebugConsole
