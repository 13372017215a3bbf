// The main thread (the thread that steps frames) and the check that the entry points which only
// it may call put first. Debug builds report a call from another thread; release builds compile
// the check away.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace Engine {

class MainThread {
public:
#ifdef NDEBUG
    static constexpr bool Checked = false;
#else
    static constexpr bool Checked = true;
#endif

    // The World takes the thread it is made on; until one is set the first thread that asks is
    // taken, as the log does.
    static void Set(std::thread::id id);
    static bool IsCurrent();

    // `entry` names the operation in the report, e.g. "World::Step".
    static void Check(std::string_view entry)
    {
        if constexpr (Checked) {
            if (!IsCurrent()) Violated(entry);
        }
    }

    // What a failed check does: by default the report goes to stderr and the process aborts, as
    // an assertion does. A test may put its own handler in (it runs on the offending thread, and
    // may throw to stop the call); an empty one brings the default back. Returns the previous one.
    using ViolationHandler = std::function<void(const std::string& message)>;
    static ViolationHandler SetViolationHandler(ViolationHandler handler);

private:
    static void Violated(std::string_view entry);
};

}  // namespace Engine
