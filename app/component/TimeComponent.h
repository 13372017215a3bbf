// The app's door to the time stamp module: Unix stamps of the device's and of the server's
// clock, as numbers and as decimal texts, and the parsing of stored stamps.
#pragma once

#include "app/component/ModuleComponent.h"
#include "services/timers/ITimeManager.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quillborne::AppComponent {

class TimeComponent final : public ModuleComponent<TimeComponent, Framework::Timer::ITimeManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Time manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;

    std::uint64_t GetLocalTimeStampSeconds()
    {
        return Forward(std::uint64_t{0}, [](auto& time) { return time.GetLocalTimeStampSeconds(); });
    }
    std::string GetLocalTimeStampSecondsString()
    {
        return Forward(std::string(), [](auto& time) { return time.GetLocalTimeStampSecondsString(); });
    }
    std::uint64_t GetLocalTimeStampMilliseconds()
    {
        return Forward(std::uint64_t{0}, [](auto& time) { return time.GetLocalTimeStampMilliseconds(); });
    }
    std::string GetLocalTimeStampMillisecondsString()
    {
        return Forward(std::string(), [](auto& time) { return time.GetLocalTimeStampMillisecondsString(); });
    }
    std::uint64_t GetServerTimeStampSeconds()
    {
        return Forward(std::uint64_t{0}, [](auto& time) { return time.GetServerTimeStampSeconds(); });
    }
    std::string GetServerTimeStampSecondsString()
    {
        return Forward(std::string(), [](auto& time) { return time.GetServerTimeStampSecondsString(); });
    }
    std::uint64_t GetServerTimeStampMilliseconds()
    {
        return Forward(std::uint64_t{0}, [](auto& time) { return time.GetServerTimeStampMilliseconds(); });
    }
    std::string GetServerTimeStampMillisecondsString()
    {
        return Forward(std::string(), [](auto& time) { return time.GetServerTimeStampMillisecondsString(); });
    }
    void SyncServerTimeStamp(std::uint64_t serverTime)
    {
        Forward([&](auto& time) { time.SyncServerTimeStamp(serverTime); });
    }
    // 64 bits: a stored stamp past 2038 ("2147483648" and on) reads back whole. A text that is
    // not a decimal integer throws std::invalid_argument, one beyond 64 bits std::out_of_range.
    std::int64_t GetTimeFromStampSecond(std::string_view timeStampSecondsString)
    {
        return Forward(std::int64_t{0}, [&](auto& time) { return time.GetTimeFromStampSecond(timeStampSecondsString); });
    }
    std::int64_t GetTimeFromStampMillisecond(std::string_view timeStampMillisecondsString)
    {
        return Forward(std::int64_t{0},
                       [&](auto& time) { return time.GetTimeFromStampMillisecond(timeStampMillisecondsString); });
    }
};

}  // namespace Quillborne::AppComponent
