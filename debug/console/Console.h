// The log page: every message of the engine's main-thread log, the newest m_maxLines kept,
// drawn as coloured time-stamped lines with per-kind filters, collapsing and a detail pane.
#pragma once

#include "debug/host/Debugger.h"
#include "debug/host/IWindow.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Math.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quillborne::DebugConsole {

class Debugger::Console final : public IWindow {
public:
    class LogMsg;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    Console();
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Subscribes to the engine's main-thread log; a negative m_maxLines becomes 0.
    void OnWindowAwake(std::span<const std::any> args) override;
    // Unsubscribes and forgets every entry.
    void OnWindowDestroy() override;
    void OnWindowEnter() override;
    void OnWindowExit() override;
    void OnWindowStay(float deltaTime, float unscaledDeltaTime) override;
    void OnWindowDraw() override;

    // Recounts the entries of each kind (the badge calls it in every pass).
    void RefreshCount();
    int InfoCount() const { return m_infoCount; }
    int WarningCount() const { return m_warningCount; }
    int ErrorCount() const { return m_errorCount; }

    // The engine log's listener; public so that a caller holding a stack trace (tests, a crash
    // reporter) can hand one in, which the engine's own notification never carries.
    void OnLogMessageReceived(const std::string& logMessage, const std::string& stackTrace, Engine::LogType logType);

    // The wall clock that stamps entries (null: the system clock).
    void SetClock(Clock clock);
    std::size_t LogCount() const;
    // The index-th entry kept, oldest first.
    const LogMsg& LogAt(std::size_t index) const;

    // Scene-set: how many entries are kept (the oldest go first); 0 keeps none.
    int m_maxLines = 100;

private:
    struct Lines;

    void DrawToolRow();
    void DrawLineList();
    void DrawDetailPane();
    void Clear();

    std::unique_ptr<Lines> m_lines;
    Clock m_clock;
    int m_listener = 0;

    int m_infoCount = 0;
    int m_warningCount = 0;
    int m_errorCount = 0;

    Engine::Vector2 m_logScrollPosition;
    Engine::Vector2 m_stackScrollPosition;
    bool m_lockScroll = true;
    bool m_collapse = false;
    bool m_infoFilter = true;
    bool m_warningFilter = true;
    bool m_errorFilter = true;
    // The sequence number of the selected entry, 0 for none: an entry that was trimmed or
    // cleared simply stops matching, so the selection can never point at a dropped entry.
    std::uint64_t m_selectedLog = 0;
};

}  // namespace Quillborne::DebugConsole
