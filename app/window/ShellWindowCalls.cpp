/*
 * Helpers that shell windows call from their open and click handlers; they keep no state of their
 * own. HidePageAndClose chains the others: it checks the window status, asks for the services and
 * closes the window last.
 */
#include "app/window/ShellWindowCalls.h"

#include "app/window/ShellServices.h"
#include "kernel/log/Log.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UIWindowBase.h"

#include <any>

namespace Quillborne::App {

using Framework::UI::UIWindowBase;

std::string FirstOpenParamText(const Framework::UI::UIParams& params)
{
    if (params.empty()) return {};
    const std::any& first = params.front();
    if (const auto* text = std::any_cast<std::string>(&first)) return *text;
    // A literal passed as a parameter is stored in the std::any as const char*, which the
    // std::string cast above does not match. The second test keeps a null pointer from reaching
    // the std::string constructor.
    if (const auto* literal = std::any_cast<const char*>(&first); literal != nullptr && *literal != nullptr)
        return *literal;
    return {};
}

ShellServices* ShellServicesFor(std::string_view handler)
{
    ShellServices* services = ShellServices::Current();
    if (services == nullptr)
        Framework::Log::Write(Framework::LogLevel::Warning,
                              std::string(handler) + ": the online services are not there; nothing is done");
    return services;
}

bool IsWindowOpen(const UIWindowBase& window)
{
    return window.windowStatus == UIWindowBase::WindowStatus::Open ||
           window.windowStatus == UIWindowBase::WindowStatus::OpenAnim;
}

void CloseSelfWindow(UIWindowBase& window) { Framework::UI::UIManager::CloseUIWindow(&window, true, nullptr, {}); }

void HidePageAndClose(UIWindowBase& window, std::string_view handler)
{
    if (!IsWindowOpen(window)) return;
    // Missing services skip only the page; the window still closes below.
    if (ShellServices* services = ShellServicesFor(handler)) services->CloseUrlInternal();
    CloseSelfWindow(window);
}

}  // namespace Quillborne::App
