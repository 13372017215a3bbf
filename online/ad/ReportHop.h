// The way an ad report's action goes back to the caller: a one-shot timer on the real clock,
// then the frame updater's queue, where it runs guarded at the end of the next update. Main
// thread only.
//
// Actions handed over in the same frame with the same delay share one timer and one queue
// entry, in the order they came, so a burst of reports costs a list append each instead of a
// timer each; the order and the moment each action runs are those of a timer per action.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quillborne::AppComponent {

class ReportHop {
public:
    using Action = std::function<void()>;

    // A null action is dropped.
    static void Post(Action action, float delay);
    // Runs an action, logging what it throws.
    static void RunGuarded(const Action& action);
    // Any thread: the work on the main thread, at once when called there, else through the
    // frame updater's locked queue first (the timers of Post are main-thread only).
    static void OnMain(Action work);
    // Main thread: the caller's action when the report answers the request `expected` holds
    // (both are cleared, so it runs once); null for a report of any other request.
    template <class RequestId>
    static Action TakeAnswer(RequestId& expected, Action& action, RequestId id)
    {
        if (id == RequestId{} || id != expected) return nullptr;
        expected = RequestId{};
        return std::exchange(action, nullptr);
    }

private:
    struct Batch {
        std::vector<Action> actions;
        bool posted = false;  // handed to the updater: a later action needs a batch of its own
    };
    struct Open {
        int frame = 0;
        float delay = 0;
        std::shared_ptr<Batch> batch;
    };

    // The batches opened in the current frame, a few at most (one per delay).
    static inline std::vector<Open> s_open;
};

}  // namespace Quillborne::AppComponent
