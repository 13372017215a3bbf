// The time facade against the stamp module at a fixed device clock: every stamp is the
// module's, the server offset is learnt through the facade, and stored stamp texts parse into
// 64 bits, so a second stamp past 2038 reads back whole.
#include "app/component/TimeComponent.h"

#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Clock.h"
#include "services/timers/ITimeManager.h"
#include "tests/app/FacadeFixture.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;
using Framework::Timer::ITimeManager;
using Testing::ThrownMessage;

// The fixed clock is set through a static call, so it would outlast the test that set it. TearDown
// lifts it again, and runs even when an ASSERT ends the test body early.
class TimeComponentTest : public FacadeTest {
protected:
    void TearDown() override
    {
        // An empty optional takes the place of the fixed time. The base teardown comes last, in
        // the reverse order of setup.
        Engine::Clock::SetNowForTesting(std::nullopt);
        FacadeTest::TearDown();
    }
};

// Each stamp is asked for twice, through the facade and straight from the module, and the two
// answers are compared as text.
TEST_F(TimeComponentTest, StampsAreTheModulesAndStoredTextsParseInto64Bits)
{
    // 2023-11-14 22:13:20.250 on the device clock.
    Engine::Clock::SetNowForTesting(Engine::LocalDateTime{2023, 11, 14, 22, 13, 20, 250});
    TimeComponent* time = TimeComponent::LockSingleton();
    ASSERT_NE(time, nullptr);
    ITimeManager& module = *FrameworkBoot::GetModule<ITimeManager>();

    // The server is put 90 s ahead of the device, so a server stamp that wrongly forwarded to the
    // local one would differ and be caught.
    time->SyncServerTimeStamp(module.GetLocalTimeStampSeconds() + 90);
    // Numbers go through to_string so that integer and text stamps fit one table. The lambdas
    // capture by reference and run while time and module are still in scope.
    const struct {
        const char* name;
        std::function<std::string()> facade;
        std::function<std::string()> direct;
    } stamps[] = {
        {"local s", [&] { return std::to_string(time->GetLocalTimeStampSeconds()); },
         [&] { return std::to_string(module.GetLocalTimeStampSeconds()); }},
        {"local s text", [&] { return time->GetLocalTimeStampSecondsString(); }, [&] { return module.GetLocalTimeStampSecondsString(); }},
        {"local ms", [&] { return std::to_string(time->GetLocalTimeStampMilliseconds()); },
         [&] { return std::to_string(module.GetLocalTimeStampMilliseconds()); }},
        {"local ms text", [&] { return time->GetLocalTimeStampMillisecondsString(); },
         [&] { return module.GetLocalTimeStampMillisecondsString(); }},
        {"server s", [&] { return std::to_string(time->GetServerTimeStampSeconds()); },
         [&] { return std::to_string(module.GetServerTimeStampSeconds()); }},
        {"server s text", [&] { return time->GetServerTimeStampSecondsString(); },
         [&] { return module.GetServerTimeStampSecondsString(); }},
        {"server ms", [&] { return std::to_string(time->GetServerTimeStampMilliseconds()); },
         [&] { return std::to_string(module.GetServerTimeStampMilliseconds()); }},
        {"server ms text", [&] { return time->GetServerTimeStampMillisecondsString(); },
         [&] { return module.GetServerTimeStampMillisecondsString(); }},
    };
    // With the clock fixed, two calls made one after the other agree even in milliseconds.
    for (const auto& stamp : stamps) {
        SCOPED_TRACE(stamp.name);
        EXPECT_EQ(stamp.facade(), stamp.direct());
        // Two sides that both answered 0 would pass the comparison above.
        EXPECT_NE(stamp.facade(), "0");
    }
    // The offset learnt through the facade.
    EXPECT_EQ(time->GetServerTimeStampSeconds(), time->GetLocalTimeStampSeconds() + 90);
    // 90 s is 90000 ms, so the offset learnt in seconds has to be scaled for this stamp.
    EXPECT_EQ(time->GetServerTimeStampMilliseconds(), time->GetLocalTimeStampMilliseconds() + 90000);

    // The values sit on the edges of narrower types: cut to 32 bits, 2147483648 would turn
    // negative and 4294967296 would become 0.
    const struct {
        const char* text;
        std::int64_t seconds;
    } parsed[] = {
        {"0", 0},
        {"1700000000", 1700000000},
        {"2147483647", 2147483647},
        {"2147483648", 2147483648LL},
        {"4294967296", 4294967296LL},
        {"-1", -1},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& stamp : parsed) {
        SCOPED_TRACE(stamp.text);
        EXPECT_EQ(time->GetTimeFromStampSecond(stamp.text), stamp.seconds);
        // The millisecond parser does not divide: "1700000000" gives 1700000000 here too, and the
        // unit stays the caller's business.
        EXPECT_EQ(time->GetTimeFromStampMillisecond(stamp.text), stamp.seconds);
    }
    // The whole text has to be a number. A parser that stops at the first bad character would
    // answer 12.
    EXPECT_THROW((void)time->GetTimeFromStampSecond("12ab"), std::invalid_argument);
    EXPECT_THROW((void)time->GetTimeFromStampSecond(""), std::invalid_argument);
    // One above the largest 64-bit value throws instead of wrapping or clamping.
    EXPECT_THROW((void)time->GetTimeFromStampSecond("9223372036854775808"), std::out_of_range);
    // The digits before the point are not taken as 1.
    EXPECT_THROW((void)time->GetTimeFromStampMillisecond("1.5"), std::invalid_argument);
}

}  // namespace
}  // namespace Quillborne::AppComponent
