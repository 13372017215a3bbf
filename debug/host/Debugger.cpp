#include "debug/host/Debugger.h"

#include "debug/commands/Button.h"
#include "debug/commands/Code.h"
#include "debug/commands/Select.h"
#include "debug/console/Console.h"
#include "debug/device/Billboard.h"
#include "debug/device/WindowSize.h"
#include "debug/host/Fps.h"

namespace Quillborne::DebugConsole {

Debugger::Debugger()
    : m_debuggerManager(std::make_unique<DebuggerManager>()),
      m_fps(std::make_unique<Fps>(0.5f)),
      m_ownedConsole(std::make_unique<Console>()),
      m_ownedCode(std::make_unique<Code>()),
      m_ownedSelect(std::make_unique<Select>()),
      m_ownedButton(std::make_unique<Button>()),
      m_ownedBillboard(std::make_unique<Billboard>()),
      m_ownedWindowSize(std::make_unique<WindowSize>()),
      m_console(m_ownedConsole.get()),
      m_code(m_ownedCode.get()),
      m_select(m_ownedSelect.get()),
      m_button(m_ownedButton.get()),
      m_billboard(m_ownedBillboard.get()),
      m_windowSize(m_ownedWindowSize.get())
{
}

Debugger::~Debugger() = default;

void Debugger::Awake() {}
void Debugger::Start() {}
void Debugger::Update() {}
void Debugger::OnGUI() {}
void Debugger::DrawIcon(int) {}
void Debugger::DrawWindow(int) {}
void Debugger::DrawDebuggerWindowGroup(WindowGroup*) {}

IWindow* Debugger::RegisterDebuggerWindow(std::string_view path, std::unique_ptr<IWindow> debuggerWindow,
                                          std::span<const std::any> args)
{
    return m_debuggerManager->RegisterDebuggerWindow(path, std::move(debuggerWindow), args);
}

}  // namespace Quillborne::DebugConsole
