// Runs a debug command so that a command that throws is reported in the engine's log instead of
// ending the GUI pass, and the console goes on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::DebugConsole {

// The failure's text when `run` threw (after logging "<label> Failed, Exception is : <what>" at
// error level), none when it returned.
std::optional<std::string> RunGuarded(std::string_view label, const std::function<void()>& run);

}  // namespace Quillborne::DebugConsole
