// The log page: every message of the engine's main-thread log, the newest m_maxLines kept,
// drawn as coloured time-stamped lines with per-kind filters, collapsing and a detail pane.
#pragma once

#include "debug/host/Debugger.h"
#include "debug/host/IWindow.h"

namespace Quillborne::DebugConsole {

class Debugger::Console final : public IWindow {
public:
    Console();
    ~Console() override;

    void OnWindowAwake(std::span<const std::any> args) override;
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;

    // Recounts the captured lines by kind; the badge reads the counts after it.
    void RefreshCount();
    int InfoCount() const;
    int WarningCount() const;
    int ErrorCount() const;
};

}  // namespace Quillborne::DebugConsole
