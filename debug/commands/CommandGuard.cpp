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
        what = "unknown exception";
    }
    std::string line = std::string(label) + " Failed, Exception is : " + what;
    Engine::Debug::LogError(line);
    return line;
}

}  // namespace Quillborne::DebugConsole
