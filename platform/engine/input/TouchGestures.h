// The touch-gesture package's singleton: made at the first Instance and found by every later
// one, for the life of the process. The stand-in recognises no gesture of its own: a test (or
// a driver) raises the taps and swipes, and the singleton hands them to its subscribers.
#pragma once

#include "platform/engine/Math.h"

#include <functional>
#include <vector>

namespace Engine {

// One finger of a gesture: its index and where it is on the screen, in pixels.
struct Finger {
    int index = 0;
    Vector2 screenPosition;
};

class TouchGestures {
public:
    TouchGestures(const TouchGestures&) = delete;
    TouchGestures& operator=(const TouchGestures&) = delete;

    // Creates the one instance when there is none, else finds it.
    static TouchGestures& Instance();
    // How many instances were made (0 or 1) and how often Instance was asked.
    static int Created() { return s_created; }
    static int Requests() { return s_requests; }

    using FingerHandler = std::function<void(const Finger&)>;

    // Each subscription answers an id from 1 (never reused) that removes it; removing an id
    // that is not subscribed does nothing. Main thread only.
    [[nodiscard]] int AddFingerTap(FingerHandler handler);
    void RemoveFingerTap(int id);
    [[nodiscard]] int AddFingerSwipe(FingerHandler handler);
    void RemoveFingerSwipe(int id);
    int FingerTapCount() const { return static_cast<int>(m_tap.size()); }
    int FingerSwipeCount() const { return static_cast<int>(m_swipe.size()); }

    // Hands the finger to every subscriber in the order they subscribed, over the list as it
    // was when the raise began: a handler may remove itself or others (the removed ones that
    // are still to come are skipped). A handler that throws is logged; the rest still run.
    void RaiseFingerTap(const Finger& finger);
    void RaiseFingerSwipe(const Finger& finger);

private:
    TouchGestures() = default;

    struct Subscriber {
        int id;
        FingerHandler handler;
    };
    int Add(std::vector<Subscriber>& list, FingerHandler handler);
    static void Remove(std::vector<Subscriber>& list, int id);
    static void Raise(const std::vector<Subscriber>& list, const Finger& finger, const char* what);

    std::vector<Subscriber> m_tap;
    std::vector<Subscriber> m_swipe;
    int m_nextId = 1;

    static inline int s_created = 0;
    static inline int s_requests = 0;
};

}  // namespace Engine
