// The main-thread check: debug builds report a call from another thread at the engine's
// main-thread entry points; release builds leave the check out.
#include "platform/engine/MainThread.h"

#include "platform/engine/Time.h"
#include "platform/net/WebRequest.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/OffMainThread.h"

#include <gtest/gtest.h>

#include <thread>

using Engine::MainThread;
using Quillborne::Testing::ViolationOffMainThread;

namespace {

// The alias-like subclass gives these tests a suite name of their own while keeping the fixture,
// whose world() and dataRoot() they use.
class MainThreadCheckThreads : public EngineTest {};

TEST_F(MainThreadCheckThreads, TheThreadThatMadeTheWorldPassesAndAnyOtherIsReportedInDebugBuildsOnly)
{
    EXPECT_TRUE(MainThread::IsCurrent());
    bool elsewhere = true;
    // The flag starts true, so a false can come only from the new thread. join() both ends the
    // thread and makes its write visible here, which is why a plain bool is enough.
    std::thread([&elsewhere] { elsewhere = MainThread::IsCurrent(); }).join();
    EXPECT_FALSE(elsewhere);

    const auto report = ViolationOffMainThread([] { MainThread::Check("Probe"); });
    // The branch is chosen at compile time. A checked build must produce the full sentence with
    // the probe's name in front, and an unchecked one must produce no report at all.
    if constexpr (MainThread::Checked)
        EXPECT_EQ(report, "Probe is main-thread only: it was called from a thread that does not step the frames.");
    else
        EXPECT_EQ(report, std::nullopt);
}

TEST_F(MainThreadCheckThreads, StepAndWebRequestsStopAtTheirCheckOffTheMainThread)
{
    if constexpr (!MainThread::Checked) GTEST_SKIP() << "the check is compiled out of release builds";
    const int frame = Engine::Time::frameCount();
    // find() must return 0, so the report has to begin with this text. A missing report becomes an
    // empty string, for which find() returns npos, and the expectation fails instead of throwing.
    EXPECT_EQ(ViolationOffMainThread([this] { world().Step(0.125f); }).value_or("").find("World::Step is main-thread only"), 0u);
    // An unchanged frame count shows that the check comes before Step advances the clock.
    EXPECT_EQ(Engine::Time::frameCount(), frame);

    Engine::WebRequest request(Engine::WebRequest::FileUrl(dataRoot() / "none"));
    EXPECT_EQ(ViolationOffMainThread([&] { request.SendWebRequest(); }).value_or("").find("WebRequest::SendWebRequest"), 0u);
    EXPECT_EQ(ViolationOffMainThread([&] { request.Abort(); }).value_or("").find("WebRequest::Abort"), 0u);
    EXPECT_EQ(ViolationOffMainThread([] { Engine::WebRequest::Pump(); }).value_or("").find("WebRequest::Pump"), 0u);
    // Nothing was sent from the other thread.
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(Engine::WebRequest::RunningCount(), 0);
}

TEST(MainThreadDeathTest, ByDefaultAFailedCheckNamesTheEntryAndAborts)
{
    if constexpr (!MainThread::Checked) GTEST_SKIP() << "the check is compiled out of release builds";
    // The threadsafe style runs the test binary afresh for the child instead of carrying on from a
    // bare fork, which matters because this test starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process, so the thread id set there does not reach the other
    // tests.
    EXPECT_DEATH(
        {
            MainThread::Set(std::this_thread::get_id());
            std::thread([] { MainThread::Check("World::Step"); }).join();
        },
        "World::Step is main-thread only");
}

}  // namespace
