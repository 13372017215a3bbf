// The time stamp module: the device's UTC clock as Unix stamps, and the server's clock as the
// device's plus a process-wide offset that outlives a module instance.
#pragma once

#include "kernel/module/QuillborneFrameworkModule.h"
#include "services/timers/ITimeManager.h"

namespace Quillborne::Framework::Timer {

class TimeManager final : public QuillborneFrameworkModule, public ITimeManager {
public:
    int Priority() const override { return 40; }
    void Update(float, float) override {}
    void Shutdown() override {}

    // Learns the offset from one reading of the device's clock: the server is behind
    // (Server2LocalOffset) or ahead or equal (Local2ServerOffset); the other offset becomes 0.
    // Throws std::out_of_range when the device's clock reads a time before 1970.
    void SyncServerTimeStamp(std::uint64_t serverTime) override;
    std::uint64_t GetLocalTimeStampSeconds() const override;
    std::uint64_t GetLocalTimeStampMilliseconds() const override;
    std::string GetLocalTimeStampSecondsString() const override;
    std::string GetLocalTimeStampMillisecondsString() const override;
    // The unsigned forms also throw std::out_of_range when the offset takes the stamp
    // outside 0 .. 2^63 - 1 (a device clock set back far after the synchronisation).
    std::uint64_t GetServerTimeStampSeconds() const override;
    std::uint64_t GetServerTimeStampMilliseconds() const override;
    std::string GetServerTimeStampSecondsString() const override;
    std::string GetServerTimeStampMillisecondsString() const override;
    std::int64_t GetTimeFromStampSecond(std::string_view timeStampSecondsString) const override;
    std::int64_t GetTimeFromStampMillisecond(std::string_view timeStampMillisecondsString) const override;

    // Seconds added to the device's clock when the server is ahead, and taken off when it is
    // behind; at most one of the two is non-zero.
    static std::uint64_t Local2ServerOffset() { return m_local2ServerOffset; }
    static std::uint64_t Server2LocalOffset() { return m_server2LocalOffset; }
    static std::uint64_t LastSyncServerTime() { return m_lastSyncServerTime; }

private:
    static inline std::uint64_t m_local2ServerOffset = 0;
    static inline std::uint64_t m_server2LocalOffset = 0;
    static inline std::uint64_t m_lastSyncServerTime = 0;
};

}  // namespace Quillborne::Framework::Timer
