// Reachability polling: every half second of real time, listeners before the stored value.
#include "assets/download/NetworkMonitor.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>

using Engine::Application;
using Engine::NetworkReachability;
using Quillborne::Framework::Assets::NetworkMonitor;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Polls a NetworkMonitor by stepping the engine in frames of 0.125 s, so that four steps make one
// half-second check. The listener added in Monitor() records each reported value in seen and,
// beside it, what reachability() still returned at that moment. Monitor() must be called before a
// test changes the reachability it wants reported, since its first step runs Start, which reads
// the initial value.
class NetworkMonitorTest : public EngineTest {
protected:
    NetworkMonitor& Monitor()
    {
        NetworkMonitor* monitor = NetworkMonitor::Instance();
        // Subscribed before the first step, so that a report made during Start would be recorded
        // as well.
        monitor->onReachabilityChanged += [this, monitor](NetworkReachability value) {
            seen.push_back(value);
            storedWhenRaised.push_back(monitor->reachability());
        };
        Step();  // Start
        return *monitor;
    }

    std::vector<NetworkReachability> seen;
    std::vector<NetworkReachability> storedWhenRaised;
};

TEST_F(NetworkMonitorTest, ItLivesUnderItsHolderPath)
{
    NetworkMonitor& monitor = Monitor();
    EXPECT_EQ(monitor.sceneObject().name(), "NetworkMonitor");
    ASSERT_NE(monitor.sceneObject().Parent(), nullptr);
    EXPECT_EQ(monitor.sceneObject().Parent()->name(), "ResRoot");
}

TEST_F(NetworkMonitorTest, AChangeIsReportedAtTheNextHalfSecondCheckBeforeItIsStored)
{
    // Set before Monitor(), so Start takes it as the stored value and reports no change.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    NetworkMonitor& monitor = Monitor();
    EXPECT_EQ(monitor.reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    StepFrames(3);  // 0.375 s
    EXPECT_THAT(seen, IsEmpty());
    Step();  // 0.5 s
    EXPECT_THAT(seen, ElementsAre(NetworkReachability::NotReachable));
    EXPECT_THAT(storedWhenRaised, ElementsAre(NetworkReachability::ReachableViaLocalAreaNetwork));
    EXPECT_EQ(monitor.reachability(), NetworkReachability::NotReachable);
    // Eight steps are one second, which spans two more checks.
    StepFrames(8);
    EXPECT_EQ(seen.size(), 1u);  // no change, no report
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    StepFrames(4);
    EXPECT_THAT(seen, ElementsAre(NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork));
}

TEST_F(NetworkMonitorTest, APausedMonitorChecksNothingAndResumesHalfASecondLater)
{
    NetworkMonitor& monitor = Monitor();
    monitor.Pause();
    // No starting value is set here, so the test relies on the engine beginning with something
    // other than NotReachable.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    // Two seconds, long enough for four checks if the pause did not hold.
    StepFrames(16);
    EXPECT_THAT(seen, IsEmpty());
    monitor.UnPause();
    // The interval begins anew at UnPause: 0.375 s brings nothing, and the fourth step reaches 0.5
    // s.
    StepFrames(3);
    EXPECT_THAT(seen, IsEmpty());
    Step();
    EXPECT_THAT(seen, ElementsAre(NetworkReachability::NotReachable));
}

TEST_F(NetworkMonitorTest, ASceneLoadDoesNotSilenceTheChecks)
{
    world().RegisterScene("Next", [](Engine::World&) {});
    NetworkMonitor& monitor = Monitor();
    // A due time kept on a clock that restarts with the scene would now lie about five seconds
    // ahead, far beyond the four steps after the load.
    StepFrames(40);  // five seconds into the first scene
    world().LoadScene("Next");
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    StepFrames(4);
    EXPECT_THAT(seen, ElementsAre(NetworkReachability::NotReachable));
    EXPECT_EQ(monitor.reachability(), NetworkReachability::NotReachable);
}

}  // namespace
