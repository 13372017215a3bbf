// The time stamp module's interface: Unix time stamps of the device's clock ("local") and of the
// game server's clock ("server", the device's clock corrected by an offset learned from one
// server time), as numbers and as decimal texts. All in 64 bits: good far beyond 2038.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quillborne::Framework::Timer {

// Every stamp reads the device's clock anew. The unsigned forms throw std::out_of_range for
// a moment before 1970; the texts are signed and go negative there instead.
class ITimeManager {
public:
    virtual ~ITimeManager() = default;

    // serverTime in seconds since the epoch.
    virtual void SyncServerTimeStamp(std::uint64_t serverTime) = 0;
    // Rounded to the nearest second or millisecond, halves to the even neighbour.
    virtual std::uint64_t GetLocalTimeStampSeconds() const = 0;
    virtual std::uint64_t GetLocalTimeStampMilliseconds() const = 0;
    virtual std::string GetLocalTimeStampSecondsString() const = 0;
    virtual std::string GetLocalTimeStampMillisecondsString() const = 0;
    // The local stamp plus the learnt offset; the local one until the first synchronisation.
    virtual std::uint64_t GetServerTimeStampSeconds() const = 0;
    virtual std::uint64_t GetServerTimeStampMilliseconds() const = 0;
    virtual std::string GetServerTimeStampSecondsString() const = 0;
    virtual std::string GetServerTimeStampMillisecondsString() const = 0;
    // A signed decimal integer with optional surrounding white space and leading sign. Throws
    // std::invalid_argument for any other text, std::out_of_range beyond 64 bits.
    virtual std::int64_t GetTimeFromStampSecond(std::string_view timeStampSecondsString) const = 0;
    virtual std::int64_t GetTimeFromStampMillisecond(std::string_view timeStampMillisecondsString) const = 0;
};

}  // namespace Quillborne::Framework::Timer
