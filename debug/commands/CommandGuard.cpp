/*
 * Runs a command inside a catch-all and turns what it throws into a logged line, which RunGuarded
 * also returns to its caller.
 */
#include "debug/commands/CommandGuard.h"

#include "platform/engine/Debug.h"

#include <exception>

namespace Quillborne::DebugConsole {

std::optional<std::string> RunGuarded(std::string_view label, const std::function<void()>& run)
{
    std::string what;
    try {
        run();
        return std::nullopt;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        // Something thrown that is not a std::exception carries no text to read.
        what = "unknown exception";
    }
    std::string line = std::string(label) + " Failed, Exception is : " + what;
    Engine::Debug::LogError(line);
    return line;
}

void RunParameterless(std::span<const DebuggerCommand> commands, std::string_view name, Debugger* host,
                      std::string_view pageKind)
{
    const DebuggerCommand* command = DebuggerCommandRegistry::Find(commands, name);
    // An unknown name or a missing host ends quietly, without a log entry.
    if (command == nullptr || host == nullptr) return;
    if (command->Arity() != 0) {
        Engine::Debug::LogWarning(std::string(command->name) + " Method has unwanted parameters, should not be registered as " +
                                  std::string(pageKind) + ", RETURN.");
        return;
    }
    // Invoke binds as well as calls, so errors from either step are caught. The returned text can
    // be dropped, being logged already.
    RunGuarded(command->name, [&] { command->Invoke(*host, {}); });
}

}  // namespace Quillborne::DebugConsole
