// Calls made from a thread that does not step frames.
#include "tests/support/OffMainThread.h"

#include "platform/engine/MainThread.h"

#include <thread>

namespace Quillborne::Testing {

namespace {

// A type of its own, so the catch below cannot mistake an exception of the call for a failed
// check.
struct Violation {
    std::string message;
};

}  // namespace

std::optional<std::string> ViolationOffMainThread(const std::function<void()>& call)
{
    (void)Engine::MainThread::IsCurrent();
    auto previous = Engine::MainThread::SetViolationHandler([](const std::string& message) { throw Violation{message}; });
    std::optional<std::string> report;
    // Joining at once keeps the handler installed throughout the call and lets report be read
    // without a lock.
    std::thread([&] {
        try {
            call();
        } catch (const Violation& violation) {
            report = violation.message;
        }
    }).join();
    Engine::MainThread::SetViolationHandler(std::move(previous));
    return report;
}

}  // namespace Quillborne::Testing
