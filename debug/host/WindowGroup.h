// A node of the console's page tree: named pages in registration order, one of them selected.
// Paths are '/'-separated: "A/B/C" makes the groups A and B on demand; "Debug/" (the slash
// last) names a page "Debug/"; "/X" puts X into a group with an empty name. Names compare
// exactly.
#pragma once

#include "debug/host/IWindow.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillborne::DebugConsole {

// A segment before the last names a page that is not a group.
class WindowGroupTypeError : public std::logic_error {
public:
    explicit WindowGroupTypeError(const std::string& segment);
};

class WindowGroup final : public IWindow {
public:
    // Adds `window` under `path`; a name the group already holds writes the path followed by
    // " Window Already Registered" to the engine's log as a warning and changes nothing.
    // Returns whether the page was added. The group owns what it holds.
    bool RegisterWindow(std::string_view path, std::unique_ptr<IWindow> window);
    // The page at `path`, or null (an empty path, a missing segment).
    IWindow* GetWindow(std::string_view path) const;
    // Selects the groups along `path` and the page at its end; false when a segment is missing
    // (selections made on the way stay). Tells no page.
    bool SelectWindow(std::string_view path);
    const std::vector<std::string>& GetWindowNames() const { return m_windowNames; }

    int WindowCount() const { return static_cast<int>(m_windows.size()); }
    int SelectedIndex = 0;
    // The member at SelectedIndex, or null when that is outside the list (below 0 too).
    IWindow* SelectedWindow() const;

    void OnWindowAwake(std::span<const std::any> args) override;
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;

private:
    IWindow* GetSpecificWindow(std::string_view name) const;
    bool SelectSpecificWindow(std::string_view name);
    void RefreshWindowNames();

    std::vector<std::pair<std::string, std::unique_ptr<IWindow>>> m_windows;
    std::vector<std::string> m_windowNames;
};

}  // namespace Quillborne::DebugConsole
