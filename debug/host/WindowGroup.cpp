#include "debug/host/WindowGroup.h"

namespace Quillborne::DebugConsole {

WindowGroupTypeError::WindowGroupTypeError(const std::string& segment) : std::logic_error(segment) {}

bool WindowGroup::RegisterWindow(std::string_view, std::unique_ptr<IWindow>) { return false; }
IWindow* WindowGroup::GetWindow(std::string_view) const { return nullptr; }
bool WindowGroup::SelectWindow(std::string_view) { return false; }
IWindow* WindowGroup::SelectedWindow() const { return nullptr; }
void WindowGroup::OnWindowAwake(std::span<const std::any>) {}
void WindowGroup::OnWindowDestroy() {}
void WindowGroup::OnWindowEnter() {}
void WindowGroup::OnWindowExit() {}
void WindowGroup::OnWindowStay(float, float) {}
void WindowGroup::OnWindowDraw() {}
IWindow* WindowGroup::GetSpecificWindow(std::string_view) const { return nullptr; }
bool WindowGroup::SelectSpecificWindow(std::string_view) { return false; }
void WindowGroup::RefreshWindowNames() {}

}  // namespace Quillborne::DebugConsole
