// Time stamp texts from the server: seconds and milliseconds parse with the same rule.
#include "services/timers/TimeManager.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Quillborne::Framework::Timer::TimeManager times;
    const std::string_view text = Quillborne::Fuzz::AsText(data, size);
    std::int64_t seconds = 0;
    try {
        seconds = times.GetTimeFromStampSecond(text);
    } catch (const std::invalid_argument&) {
        return 0;
    } catch (const std::out_of_range&) {
        return 0;
    }
    // A stamp read is the number its decimal text names, whichever unit.
    if (times.GetTimeFromStampMillisecond(text) != seconds) std::abort();
    if (times.GetTimeFromStampSecond(std::to_string(seconds)) != seconds) std::abort();
    return 0;
}
