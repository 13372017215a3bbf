// The creation guard and the module reference every app component shares, on probe components
// over the timer module (one probe class per test: a component is made once per process).
#include "app/component/ComponentBoot.h"
#include "app/component/ModuleComponent.h"
#include "kernel/module/FrameworkBoot.h"
#include "services/timers/ITimerManager.h"
#include "tests/app/FacadeFixture.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;
using Framework::Log;
using Testing::LogRecorder;
using Testing::ThrownMessage;

template <int N>
class Probe final : public ModuleComponent<Probe<N>, Framework::Timer::ITimerManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Timer manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;

    int Count() { return this->Forward(-1, [](Framework::Timer::ITimerManager&) { return 7; }); }
};

class ModuleComponentTest : public FacadeTest {};

TEST_F(ModuleComponentTest, FirstUseMakesRegistersAndFetchesLaterUsesAreRefused)
{
    Log::EnableLog(Log::LogFilter::logError);
    Probe<1>* made = Probe<1>::LockSingleton();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->HasModule());
    EXPECT_EQ(ComponentBoot::GetComponent<Probe<1>>(), made);

    // Under the application's filter the refusal is thrown; with logging off it is a null.
    EXPECT_NE(ThrownMessage<std::runtime_error>([] { (void)Probe<1>::LockSingleton(); })
                  .find("dirty singleton, using appboot to call me"),
              std::string::npos);
    Log::SetLogHelper(nullptr);
    EXPECT_EQ(Probe<1>::LockSingleton(), nullptr);
    EXPECT_EQ(ComponentBoot::GetComponent<Probe<1>>(), made);
}

TEST_F(ModuleComponentTest, AfterTheRegistryShutsDownACallLogsOnceAndAnswersItsDefault)
{
    LogRecorder log;
    Probe<2>* made = Probe<2>::LockSingleton();
    ASSERT_EQ(made->Count(), 7);
    FrameworkBoot::Shutdown();
    EXPECT_FALSE(made->HasModule());
    EXPECT_EQ(made->Count(), -1);
    EXPECT_EQ(made->Count(), -1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Timer manager is invalid."});
}

}  // namespace
}  // namespace Quillborne::AppComponent
