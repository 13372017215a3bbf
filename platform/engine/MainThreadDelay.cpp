#include "platform/engine/MainThreadDelay.h"

#include "platform/engine/Guarded.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <utility>

namespace Engine {

MainThreadDelay::MainThreadDelay(World&) {}

MainThreadDelay* MainThreadDelay::Current()
{
    World* world = World::Current();
    return world == nullptr ? nullptr : &world->Extension<MainThreadDelay>();
}

DelayHandle MainThreadDelay::Milliseconds(int milliseconds, std::function<void()> continuation)
{
    MainThread::Check("MainThreadDelay::Milliseconds");
    MainThreadDelay* delays = Current();
    if (delays == nullptr || !continuation) return {};
    const double seconds = milliseconds > 0 ? milliseconds / 1000.0 : 0.0;
    const std::uint64_t id = delays->m_nextId++;
    delays->m_pending.push_back({id, delays->m_now + seconds, std::move(continuation)});
    return DelayHandle{id};
}

bool MainThreadDelay::Cancel(DelayHandle handle)
{
    MainThread::Check("MainThreadDelay::Cancel");
    MainThreadDelay* delays = Current();
    if (delays == nullptr || !handle) return false;
    auto same = [&](const Pending& p) { return p.id == handle.id; };
    auto& pending = delays->m_pending;
    if (auto found = std::find_if(pending.begin(), pending.end(), same); found != pending.end()) {
        pending.erase(found);
        return true;
    }
    // One that fell due in this frame and has not run yet is stopped too.
    auto& due = delays->m_due;
    if (auto found = std::find_if(due.begin(), due.end(), same); found != due.end() && found->continuation) {
        found->continuation = nullptr;
        return true;
    }
    return false;
}

std::size_t MainThreadDelay::PendingCount()
{
    MainThreadDelay* delays = Current();
    return delays == nullptr ? 0 : delays->m_pending.size();
}

void MainThreadDelay::OnFrame()
{
    m_now += Time::unscaledDeltaTime();
    // The due ones are taken out first: what a continuation posts waits for a later frame,
    // even a delay of 0.
    auto firstLater = std::stable_partition(m_pending.begin(), m_pending.end(),
                                            [this](const Pending& p) { return p.dueAt <= m_now; });
    if (firstLater == m_pending.begin()) return;
    m_due.assign(std::make_move_iterator(m_pending.begin()), std::make_move_iterator(firstLater));
    m_pending.erase(m_pending.begin(), firstLater);
    std::stable_sort(m_due.begin(), m_due.end(), [](const Pending& a, const Pending& b) { return a.dueAt < b.dueAt; });
    // By index, each taken out before it runs: a continuation may cancel one still to come.
    for (std::size_t i = 0; i < m_due.size(); ++i) {
        std::function<void()> continuation = std::move(m_due[i].continuation);
        m_due[i].continuation = nullptr;
        if (continuation) InvokeGuarded("Delay continuation", continuation);
    }
    m_due.clear();
}

}  // namespace Engine
