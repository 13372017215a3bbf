/*
 * Raises the frame and application events on their subscribers and drains the action queue at the
 * end of Update. Producers append under m_queueLock, and RunQueuedActions takes the whole batch
 * out under that lock before running it. The argument objects are members reused for each raise,
 * so a handler should copy the values it wants to keep.
 */
#include "kernel/updater/FrameUpdater.h"

#include "kernel/log/Log.h"

#include <exception>

namespace Quillborne::Framework {

void FrameUpdater::ExecuteUpdateAction(std::function<void()> action)
{
    // Calling an empty std::function would throw, so it is dropped before it reaches the queue.
    if (!action) return;
    std::lock_guard lock(m_queueLock);
    m_updateQueue.push_back(std::move(action));
    m_noUpdate = false;
}

bool FrameUpdater::NoUpdate() const
{
    std::lock_guard lock(m_queueLock);
    return m_noUpdate;
}

void FrameUpdater::RaiseUpdate(const Event<UpdateEventArgs>& event, float elapseSeconds, float realElapseSeconds)
{
    if (!event.HasSubscribers()) return;
    m_updateArgs.DeltaTime = elapseSeconds;
    m_updateArgs.UnscaledDeltaTime = realElapseSeconds;
    event.Invoke(std::any(this), m_updateArgs);
}

void FrameUpdater::Update(float elapseSeconds, float realElapseSeconds)
{
    // Events go first, so an action queued by a frame handler still runs in this same Update.
    RaiseUpdate(OnFrameUpdate, elapseSeconds, realElapseSeconds);
    RunQueuedActions();
}

void FrameUpdater::RunQueuedActions()
{
    {
        std::lock_guard lock(m_queueLock);
        if (m_noUpdate) return;
        // Producers now append to the other, already drained vector. If A and B are queued and A
        // queues C, then A and B run now and C waits in m_updateQueue.
        m_updateRunQueue.swap(m_updateQueue);
        // Cleared under the same lock as the swap, so a later push sets it back to false and is
        // not missed.
        m_noUpdate = true;
    }
    // Run outside the lock: an action may queue another (it runs next frame), and other
    // threads never wait for a running action. One failing action does not stop the rest.
    std::vector<std::function<void()>> running;
    running.swap(m_updateRunQueue);
    for (auto& action : running) {
        try {
            action();
        } catch (const std::exception& error) {
            Log::Error(Utility::Text::Format("Update action failed: {0}", std::string_view(error.what())));
        } catch (...) {
            Log::Error(std::string_view("Update action failed."));
        }
    }
    // Destroys the actions and what they captured outside the lock, leaving empty storage to hand
    // back.
    running.clear();
    if (m_updateRunQueue.empty()) m_updateRunQueue.swap(running);  // keep the capacity
}

void FrameUpdater::LateUpdate(float elapseSeconds, float realElapseSeconds)
{
    RaiseUpdate(OnFrameLateUpdate, elapseSeconds, realElapseSeconds);
}

void FrameUpdater::FixedUpdate(float elapseSeconds, float realElapseSeconds)
{
    RaiseUpdate(OnFrameFixedUpdate, elapseSeconds, realElapseSeconds);
}

void FrameUpdater::GuiPass() { OnGuiPass.Invoke(std::any(this), m_voidArgs); }

void FrameUpdater::GizmosPass() { OnGizmosPass.Invoke(std::any(this), m_voidArgs); }

void FrameUpdater::AppPause(bool pauseStatus)
{
    // Without subscribers m_boolArgs stays untouched, so BoolArgs keeps the value of the last
    // pause or focus raise that had some.
    if (!OnAppPause.HasSubscribers()) return;
    m_boolArgs.IsTrue = pauseStatus;
    OnAppPause.Invoke(std::any(this), m_boolArgs);
}

void FrameUpdater::AppFocus(bool focusStatus)
{
    if (!OnAppFocus.HasSubscribers()) return;
    m_boolArgs.IsTrue = focusStatus;
    OnAppFocus.Invoke(std::any(this), m_boolArgs);
}

void FrameUpdater::AppQuit() { OnAppQuit.Invoke(std::any(this), m_voidArgs); }

}  // namespace Quillborne::Framework
