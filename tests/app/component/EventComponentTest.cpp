// The event facade against the event manager it fronts: every operation reaches the module,
// queued events wait for the manager's update, immediate ones are delivered before the call
// returns, and the module's refusals pass through unchanged.
#include "app/component/EventComponent.h"

#include "kernel/event/IEventManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "tests/app/FacadeFixture.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace Quillborne::AppComponent {
namespace {

using Framework::AppEventArgs;
using Framework::AppEventArgsOf;
using Framework::FrameworkBoot;
using Framework::ReferencePool;
using Testing::ThrownMessage;
using Handler = EventComponent::Handler;

class PingEventArgs final : public AppEventArgsOf<PingEventArgs> {
public:
    static PingEventArgs* Create(int value)
    {
        PingEventArgs* e = AcquireFromPool();
        e->value = value;
        return e;
    }
    void Clear() override { value = 0; }
    int value = 0;
};

class EventComponentTest : public FacadeTest {};

struct Journal {
    std::vector<std::string> lines;
    void OnPing(const std::any&, AppEventArgs& e) { lines.push_back("member " + std::to_string(static_cast<PingEventArgs&>(e).value)); }
};

TEST_F(EventComponentTest, EveryOperationReachesTheEventManagerItFronts)
{
    EventComponent* events = EventComponent::LockSingleton();
    ASSERT_NE(events, nullptr);
    Framework::Event::IEventManager& module = *FrameworkBoot::GetModule<Framework::Event::IEventManager>();
    const int id = PingEventArgs::EventId;

    Journal journal;
    const Handler member(&journal, &Journal::OnPing);
    const Handler lambda([&journal](const std::any&, AppEventArgs& e) {
        journal.lines.push_back("lambda " + std::to_string(static_cast<PingEventArgs&>(e).value));
    });
    events->Subscribe(id, member);
    events->Subscribe(id, lambda);
    EXPECT_EQ(module.Count(id), 2);
    EXPECT_EQ(events->Count(id), 2);
    EXPECT_EQ(events->EventHandlerCount(), module.EventHandlerCount());
    EXPECT_TRUE(events->Check(id, member));
    EXPECT_TRUE(module.Check(id, lambda));

    // Queued: nothing runs until the manager's update, then both in subscription order.
    events->Fire(std::any(), PingEventArgs::Create(1));
    EXPECT_EQ(events->EventCount(), 1);
    EXPECT_EQ(module.EventCount(), 1);
    EXPECT_TRUE(journal.lines.empty());
    FrameworkBoot::Update(0.125f, 0.125f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"member 1", "lambda 1"}));
    EXPECT_EQ(events->EventCount(), 0);

    // Immediate: delivered before the call returns.
    journal.lines.clear();
    events->FireNow(std::any(), PingEventArgs::Create(2));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"member 2", "lambda 2"}));

    // A handler made anew from the same object and member removes the first one.
    events->Unsubscribe(id, Handler(&journal, &Journal::OnPing));
    EXPECT_FALSE(module.Check(id, member));
    EXPECT_EQ(events->Count(id), 1);

    // The module's refusals reach the caller unchanged.
    EXPECT_EQ(ThrownMessage([&] { events->Subscribe(id, lambda); }),
              "Event '" + std::to_string(id) + "' not allow duplicate handler.");
    EXPECT_EQ(ThrownMessage([&] { events->Subscribe(id, Handler()); }), "Event handler is invalid.");
    EXPECT_NE(ThrownMessage([&] { events->Unsubscribe(id, member); }).find("not exists specified handler"),
              std::string::npos);

    // Without subscribers the default handler receives the event.
    events->Unsubscribe(id, lambda);
    journal.lines.clear();
    events->SetDefaultHandler(Handler([&journal](const std::any&, AppEventArgs&) { journal.lines.push_back("default"); }));
    events->FireNow(std::any(), PingEventArgs::Create(3));
    EXPECT_EQ(journal.lines, std::vector<std::string>{"default"});
}

}  // namespace
}  // namespace Quillborne::AppComponent
