/*
 * Follows '/'-separated paths through a tree of groups, one segment at a time, to add, find or
 * select a page. Registration recurses and creates missing groups on the way, while lookup and
 * selection loop and give up at a missing segment. The tab names are a copy rebuilt from the page
 * list after each addition. Enter, exit and stay calls go down to the selected member alone.
 */
#include "debug/host/WindowGroup.h"

#include "platform/engine/Debug.h"

namespace Quillborne::DebugConsole {

namespace {

// The split of a path at its first '/', unless there is none or it is the last character:
// then the whole path is one name of this group.
struct PathStep {
    std::string_view name;
    std::string_view rest;
    bool last = true;
};

PathStep SplitFirst(std::string_view path)
{
    const std::size_t slash = path.find('/');
    // "Debug/Code" gives "Debug" and "Code", while "Debug/" stays whole. When `last` is false,
    // `rest` is therefore not empty, and the callers have a further name to resolve.
    if (slash == std::string_view::npos || slash + 1 == path.size()) return {path, {}, true};
    return {path.substr(0, slash), path.substr(slash + 1), false};
}

}  // namespace

WindowGroupTypeError::WindowGroupTypeError(const std::string& segment)
    : std::logic_error("Debugger window '" + segment + "' is not a window group.")
{
}

bool WindowGroup::RegisterWindow(std::string_view path, std::unique_ptr<IWindow> window)
{
    const PathStep step = SplitFirst(path);
    if (step.last) {
        if (GetSpecificWindow(path) != nullptr) {
            // A nested group sees only what remains of the path, so a second "Debug/Code" is
            // logged as "Code".
            Engine::Debug::LogWarning(std::string(path) + " Window Already Registered");
            return false;
        }
        m_windows.emplace_back(std::string(path), std::move(window));
        RefreshWindowNames();
        return true;
    }

    IWindow* member = GetSpecificWindow(step.name);
    WindowGroup* group = nullptr;
    if (member == nullptr) {
        auto made = std::make_unique<WindowGroup>();
        // Taken before the move, which leaves `made` null.
        group = made.get();
        m_windows.emplace_back(std::string(step.name), std::move(made));
        RefreshWindowNames();
    } else {
        group = dynamic_cast<WindowGroup*>(member);
        if (group == nullptr) throw WindowGroupTypeError(std::string(step.name));
    }
    return group->RegisterWindow(step.rest, std::move(window));
}

IWindow* WindowGroup::GetWindow(std::string_view path) const
{
    const WindowGroup* group = this;
    while (!path.empty()) {
        const PathStep step = SplitFirst(path);
        if (step.last) return group->GetSpecificWindow(path);
        IWindow* member = group->GetSpecificWindow(step.name);
        if (member == nullptr) return nullptr;
        group = dynamic_cast<const WindowGroup*>(member);
        if (group == nullptr) throw WindowGroupTypeError(std::string(step.name));
        path = step.rest;
    }
    return nullptr;
}

bool WindowGroup::SelectWindow(std::string_view path)
{
    WindowGroup* group = this;
    while (!path.empty()) {
        const PathStep step = SplitFirst(path);
        if (step.last) return group->SelectSpecificWindow(path);
        IWindow* member = group->GetSpecificWindow(step.name);
        if (member == nullptr) return false;
        auto* next = dynamic_cast<WindowGroup*>(member);
        if (next == nullptr) throw WindowGroupTypeError(std::string(step.name));
        (void)group->SelectSpecificWindow(step.name);
        group = next;
        path = step.rest;
    }
    return false;
}

IWindow* WindowGroup::SelectedWindow() const
{
    // Index 0 is outside an empty group, so a new group, or one emptied by OnWindowDestroy, yields
    // null here.
    if (SelectedIndex < 0 || SelectedIndex >= WindowCount()) return nullptr;
    return m_windows[static_cast<std::size_t>(SelectedIndex)].second.get();
}

void WindowGroup::OnWindowAwake(std::span<const std::any>) {}

void WindowGroup::OnWindowDestroy()
{
    // The pages are told in one pass and freed afterwards, so a page's handler runs while its
    // siblings still exist.
    for (auto& [name, window] : m_windows) window->OnWindowDestroy();
    // The names keep their old contents until the next addition, as the tab row read them.
    m_windows.clear();
}

void WindowGroup::OnWindowEnter()
{
    // Choosing a group's tab also enters the member it had selected before, and so on down through
    // nested groups, although their own indexes have not changed.
    if (IWindow* selected = SelectedWindow()) selected->OnWindowEnter();
}

void WindowGroup::OnWindowExit()
{
    if (IWindow* selected = SelectedWindow()) selected->OnWindowExit();
}

void WindowGroup::OnWindowStay(float deltaTime, float unscaledDeltaTime)
{
    if (IWindow* selected = SelectedWindow()) selected->OnWindowStay(deltaTime, unscaledDeltaTime);
}

// The host draws a group's tab row itself.
void WindowGroup::OnWindowDraw() {}

IWindow* WindowGroup::GetSpecificWindow(std::string_view name) const
{
    for (const auto& [memberName, window] : m_windows)
        if (memberName == name) return window.get();
    return nullptr;
}

bool WindowGroup::SelectSpecificWindow(std::string_view name)
{
    for (std::size_t i = 0; i < m_windows.size(); ++i) {
        if (m_windows[i].first == name) {
            SelectedIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void WindowGroup::RefreshWindowNames()
{
    m_windowNames.clear();
    m_windowNames.reserve(m_windows.size());
    // Same order as the pages, so a tab's position in the row serves directly as SelectedIndex.
    for (const auto& [name, window] : m_windows) m_windowNames.push_back(name);
}

}  // namespace Quillborne::DebugConsole
