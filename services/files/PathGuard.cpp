// Relative-path refusals of the file services.
#include "services/files/PathGuard.h"

#include "kernel/log/Log.h"
#include "platform/engine/PathCheck.h"

namespace Quillborne::Framework {

// Wraps two checks of Engine::PathCheck: Accepts tests the text of a path before it is joined to a
// base, Contains the joined result. A failed check writes its own log entry, so a caller only has
// to return its empty result.
bool PathGuard::Accepts(std::string_view relativePath)
{
    if (Engine::PathCheck::IsSafeRelative(relativePath)) return true;
    LogRefused(relativePath);
    return false;
}

bool PathGuard::Contains(const std::filesystem::path& base, const std::filesystem::path& candidate,
                         std::string_view relativePath)
{
    if (Engine::PathCheck::StaysUnder(base, candidate)) return true;
    // Logs what the caller passed in, not the joined candidate.
    LogRefused(relativePath);
    return false;
}

void PathGuard::LogRefused(std::string_view relativePath)
{
    Log::Error(Log::Format("The path \"{0}\" is refused: it must be relative and stay under its folder.",
                           Engine::PathCheck::Printable(relativePath)));
}

}  // namespace Quillborne::Framework
