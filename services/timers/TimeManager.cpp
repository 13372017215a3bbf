// Time stamps in whole 64-bit numbers: integer rounding instead of floating point, and checked
// arithmetic wherever an offset could take a stamp out of range.
#include "services/timers/TimeManager.h"

#include "services/timers/DeviceClock.h"

#include <limits>
#include <stdexcept>

namespace Quillborne::Framework::Timer {

namespace {

// Turns the device clock's UTC milliseconds into local and server stamps, and parses decimal stamp
// texts. SyncServerTimeStamp learns the server's offset in whole seconds and keeps it as two
// unsigned fields, at least one of them zero. The server getters fold these into one signed
// correction and add it to a fresh local reading, throwing instead of wrapping on overflow.
// Numeric getters also refuse negative stamps, which the text getters print.
constexpr const char* kFormatMessage = "Input string was not in a correct format.";
constexpr const char* kTextRangeMessage = "The time stamp text is outside the range of a 64-bit integer.";
constexpr const char* kStampRangeMessage = "The time stamp is outside the range of an unsigned stamp.";

// The quotient rounded to the nearest integer, halves to the even neighbour; unit > 0.
std::int64_t RoundHalfEven(std::int64_t value, std::int64_t unit)
{
    // Division truncates toward zero, so a negative remainder is moved up by one unit to get the
    // floor: -1500 by 1000 gives -1 rest -500, then -2 rest 500.
    std::int64_t quotient = value / unit;
    std::int64_t rest = value % unit;
    if (rest < 0) {
        rest += unit;
        --quotient;
    }
    // At an exact half only an odd quotient moves up: 2500 stays at 2, 3500 becomes 4, and -1500
    // stays at -2.
    if (2 * rest > unit || (2 * rest == unit && (quotient & 1) != 0)) ++quotient;
    return quotient;
}

std::int64_t Add(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) throw std::out_of_range(kStampRangeMessage);
    return sum;
}

std::int64_t Multiply(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) throw std::out_of_range(kStampRangeMessage);
    return product;
}

std::uint64_t Unsigned(std::int64_t stamp)
{
    if (stamp < 0) throw std::out_of_range(kStampRangeMessage);
    return static_cast<std::uint64_t>(stamp);
}

std::int64_t LocalMilliseconds() { return DeviceClock::UtcMillisecondsNow(); }
// Rounded, not cut, so the seconds can run up to half a second ahead of the milliseconds: 1700 ms
// reads as 2 s.
std::int64_t LocalSeconds() { return RoundHalfEven(LocalMilliseconds(), 1000); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::int64_t ParseInteger(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    // Takes one sign at most; in "+-5" or "- 5" the next character then fails the digit test.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches blank text as well as a sign with nothing after it.
    if (text.empty()) throw std::invalid_argument(kFormatMessage);
    // Built on the negative side, which holds one more value than the positive.
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') throw std::invalid_argument(kFormatMessage);
        // Each digit is subtracted: "12" goes 0, -1, -12. Either step overflowing means the text
        // does not fit 64 bits.
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, c - '0', &value))
            throw std::out_of_range(kTextRangeMessage);
    }
    if (negative) return value;
    // The minimum has no positive counterpart, so "9223372036854775808" is refused here, while the
    // same digits with a minus sign have already been returned.
    if (value == std::numeric_limits<std::int64_t>::min()) throw std::out_of_range(kTextRangeMessage);
    return -value;
}

// The learnt correction in seconds, signed.
std::int64_t OffsetSeconds(std::uint64_t local2Server, std::uint64_t server2Local)
{
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A larger value would turn negative in the cast. With both inside 0 to the signed maximum,
    // the subtraction cannot overflow. An oversized server time is therefore accepted when
    // synchronising and throws when a server stamp is read.
    if (local2Server > kMax || server2Local > kMax) throw std::out_of_range(kStampRangeMessage);
    return static_cast<std::int64_t>(local2Server) - static_cast<std::int64_t>(server2Local);
}

}  // namespace

void TimeManager::SyncServerTimeStamp(std::uint64_t serverTime)
{
    m_lastSyncServerTime = serverTime;
    // One reading for both the comparison and the offset: two readings a second apart could
    // give an offset below zero, wrapped round to a huge one.
    const std::uint64_t local = GetLocalTimeStampSeconds();
    // The smaller is taken from the larger because the fields are unsigned. With local 1000 and
    // server 940 the second offset becomes 60, read back as -60; equal times leave both at zero.
    if (serverTime < local) {
        m_local2ServerOffset = 0;
        m_server2LocalOffset = local - serverTime;
    } else {
        m_local2ServerOffset = serverTime - local;
        m_server2LocalOffset = 0;
    }
}

std::uint64_t TimeManager::GetLocalTimeStampSeconds() const { return Unsigned(LocalSeconds()); }
std::uint64_t TimeManager::GetLocalTimeStampMilliseconds() const { return Unsigned(LocalMilliseconds()); }
std::string TimeManager::GetLocalTimeStampSecondsString() const { return std::to_string(LocalSeconds()); }
std::string TimeManager::GetLocalTimeStampMillisecondsString() const { return std::to_string(LocalMilliseconds()); }

std::uint64_t TimeManager::GetServerTimeStampSeconds() const
{
    return Unsigned(Add(LocalSeconds(), OffsetSeconds(m_local2ServerOffset, m_server2LocalOffset)));
}

std::uint64_t TimeManager::GetServerTimeStampMilliseconds() const
{
    // The offset is scaled before it is added, so the local reading keeps its milliseconds: -60 s
    // becomes -60000 ms.
    const std::int64_t offset = Multiply(OffsetSeconds(m_local2ServerOffset, m_server2LocalOffset), 1000);
    return Unsigned(Add(LocalMilliseconds(), offset));
}

std::string TimeManager::GetServerTimeStampSecondsString() const
{
    return std::to_string(Add(LocalSeconds(), OffsetSeconds(m_local2ServerOffset, m_server2LocalOffset)));
}

std::string TimeManager::GetServerTimeStampMillisecondsString() const
{
    const std::int64_t offset = Multiply(OffsetSeconds(m_local2ServerOffset, m_server2LocalOffset), 1000);
    return std::to_string(Add(LocalMilliseconds(), offset));
}

std::int64_t TimeManager::GetTimeFromStampSecond(std::string_view timeStampSecondsString) const
{
    // The number comes back in the unit the text was written in; nothing is converted and no
    // server offset is applied.
    return ParseInteger(timeStampSecondsString);
}

std::int64_t TimeManager::GetTimeFromStampMillisecond(std::string_view timeStampMillisecondsString) const
{
    return ParseInteger(timeStampMillisecondsString);
}

}  // namespace Quillborne::Framework::Timer
