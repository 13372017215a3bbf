// The remote configuration client's replies come from the simulator's worker threads and the
// transfer thread; its hooks, the caller's actions and the event all run on the main thread.
#include "tests/online/config/PellamFixture.h"

#include "platform/engine/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace Quillborne::Online::Testing {
namespace {

using PellamMgrThreads = PellamTest;

TEST_F(PellamMgrThreads, RepliesFailuresAndTimeOutsReachTheCallerOnTheMainThread)
{
    sim->SetFault("APPSTORE_URL_CODE", Sim::Fault{Sim::FaultKind::Http500}, 0, 1);
    sim->SetFault("IsOpenFullModule", Sim::Fault{Sim::FaultKind::Hold}, 0, 1);
    std::atomic<int> calls{0}, offMain{0};
    const auto note = [&] {
        ++calls;
        if (!Engine::MainThread::IsCurrent()) ++offMain;
    };
    Config().LoadPellam_AutoReconnect_APPSTORE_URL_CODE(note, [&](int) { note(); });
    Config().LoadPellam_AutoReconnect_IsOpenFullModule(note, [&](int) { note(); });
    AppComponent::EventComponent::Handler onEvent{[&](const std::any&, Framework::AppEventArgs&) { note(); }};
    AppComponent::AppBoot::Event->Subscribe(App::IsOpenFullModuleEventArgs::EventId, onEvent);

    // APPSTORE_URL_CODE: fail (0), then success; IsOpenFullModule: time-out (0), success, the event.
    ASSERT_TRUE(StepUntil([&] { return calls.load() == 5; }, 400));
    sim->ReleaseHeld();
    StepGameSeconds(1);
    AppComponent::AppBoot::Event->Unsubscribe(App::IsOpenFullModuleEventArgs::EventId, onEvent);
    EXPECT_EQ(calls.load(), 5);
    EXPECT_EQ(offMain.load(), 0);
}

}  // namespace
}  // namespace Quillborne::Online::Testing
