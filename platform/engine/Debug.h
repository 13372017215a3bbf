// The engine log: four severities, a listener called on the logging thread and one
// called on the main thread (messages from other threads wait for the next frame).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace Engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

const char* ToString(LogType type);

class Debug {
public:
    using Listener = std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;

    static void Log(std::string_view text) { Write(LogType::Log, text); }
    static void LogWarning(std::string_view text) { Write(LogType::Warning, text); }
    static void LogError(std::string_view text) { Write(LogType::Error, text); }
    static void LogAssertion(std::string_view text) { Write(LogType::Assert, text); }
    static void LogException(std::string_view text) { Write(LogType::Exception, text); }
    static void Write(LogType type, std::string_view text);

    // Called on whichever thread logs; may run concurrently from several threads.
    static int AddThreadedListener(Listener listener);
    // Called on the main thread: at once when the main thread logs, else at the next frame.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static void RemoveAllListeners();

    // The console echo (stderr) of every message at or above the given severity;
    // off for tests that log on purpose.
    static void SetConsoleEcho(bool enabled);
    static bool ConsoleEcho();

    // Whether the log's level lets debug detail through (what a developer reads while tracing
    // a report, not what a release build writes); off until turned on.
    static void SetDebugDetail(bool enabled);
    static bool DebugDetail();

    // The thread that steps frames (MainThread); the first thread to log is taken until set.
    static void SetMainThread(std::thread::id id);
    static bool IsMainThread();
    // Delivers messages logged on other threads to the main-thread listeners.
    static void DispatchQueued();
};

}  // namespace Engine
