// Calls made from a thread that does not step frames, for the tests of the main-thread checks.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Quillborne::Testing {

// Runs `call` on a thread of its own while a failed main-thread check throws instead of
// aborting, so the call stops at its check. Gives the check's report, or nothing when the call
// got past every check. The calling thread is taken as the main thread if none is set yet.
std::optional<std::string> ViolationOffMainThread(const std::function<void()>& call);

}  // namespace Quillborne::Testing
