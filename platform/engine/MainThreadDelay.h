// Delays of a number of milliseconds whose continuation runs on the main thread: the frame
// driver checks them once a frame (after the fixed steps, before the Start pass) against the
// unscaled clock, and runs each that is due, in the order they fall due. Pending delays go
// with their World.
#pragma once

#include "platform/engine/World.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

// Names one pending delay; id 0 is none.
struct DelayHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const DelayHandle&) const = default;
};

class MainThreadDelay final : public WorldExtension {
public:
    explicit MainThreadDelay(World& world);

    // The continuation runs in the first frame whose unscaled time has moved at least
    // `milliseconds` past now (a delay of 0 or less: the next frame), never inside this call.
    // Main thread only. A continuation that throws is logged; the others still run. Without a
    // current World nothing is posted and the handle is none.
    [[nodiscard]] static DelayHandle Milliseconds(int milliseconds, std::function<void()> continuation);
    // True when the delay was still pending; it never runs.
    static bool Cancel(DelayHandle handle);
    static std::size_t PendingCount();

    void OnFrame() override;

private:
    struct Pending {
        std::uint64_t id;
        double dueAt;  // unscaled seconds since the World began
        std::function<void()> continuation;
    };
    static MainThreadDelay* Current();

    std::vector<Pending> m_pending;
    std::vector<Pending> m_due;  // the ones running in this frame
    std::uint64_t m_nextId = 1;
    // Unscaled seconds stepped since this World's first frame, kept in double.
    double m_now = 0;
};

}  // namespace Engine
