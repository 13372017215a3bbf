// Runs a debug command so that a command that throws is reported in the engine's log instead of
// ending the GUI pass, and the console goes on.
#pragma once

#include "debug/commands/DebuggerCommandRegistry.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Quillborne::DebugConsole {

// The failure's text when `run` threw (after logging "<label> Failed, Exception is : <what>" at
// error level), none when it returned.
std::optional<std::string> RunGuarded(std::string_view label, const std::function<void()>& run);

// What a button or a list entry runs: the command of that name on `host`, guarded. One that
// takes parameters is never run; it writes "<Name> Method has unwanted parameters, should not
// be registered as <pageKind>, RETURN." to the log as a warning instead.
void RunParameterless(std::span<const DebuggerCommand> commands, std::string_view name, Debugger* host,
                      std::string_view pageKind);

}  // namespace Quillborne::DebugConsole
