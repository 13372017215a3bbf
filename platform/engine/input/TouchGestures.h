// The touch-gesture package's singleton: made at the first Instance and found by every later
// one, for the life of the process. The stand-in recognises no gesture; it records that the
// application made (or found) it.
#pragma once

namespace Engine {

class TouchGestures {
public:
    TouchGestures(const TouchGestures&) = delete;
    TouchGestures& operator=(const TouchGestures&) = delete;

    // Creates the one instance when there is none, else finds it.
    static TouchGestures& Instance();
    // How many instances were made (0 or 1) and how often Instance was asked.
    static int Created() { return s_created; }
    static int Requests() { return s_requests; }

private:
    TouchGestures() = default;

    static inline int s_created = 0;
    static inline int s_requests = 0;
};

}  // namespace Engine
