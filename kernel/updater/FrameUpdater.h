// Fans the engine's frame and application callbacks out to code that is not a scene
// object, and runs actions queued from any thread on the main thread after each update.
#pragma once

#include "kernel/base/EventList.h"
#include "kernel/event/KernelEventArgs.h"
#include "kernel/singleton/Singleton.h"

#include <any>
#include <functional>
#include <mutex>
#include <vector>

namespace Quillborne::Framework {

class FrameUpdater : public Singleton<FrameUpdater> {
public:
    template <typename Args>
    using Event = EventList<const std::any&, Args&>;

    Event<EventArgs> OnAppQuit;
    Event<BoolEventArgs> OnAppPause;
    Event<BoolEventArgs> OnAppFocus;
    Event<UpdateEventArgs> OnFrameUpdate;
    Event<UpdateEventArgs> OnFrameLateUpdate;
    Event<UpdateEventArgs> OnFrameFixedUpdate;
    Event<EventArgs> OnGuiPass;
    Event<EventArgs> OnGizmosPass;

    // Safe from any thread; a null action is ignored. Runs at the end of the next Update.
    void ExecuteUpdateAction(std::function<void()> action);

    void Update(float elapseSeconds, float realElapseSeconds);
    void LateUpdate(float elapseSeconds, float realElapseSeconds);
    void FixedUpdate(float elapseSeconds, float realElapseSeconds);
    void GuiPass();
    void GizmosPass();
    void AppPause(bool pauseStatus);
    void AppFocus(bool focusStatus);
    void AppQuit();

    // What the last pause or focus notification carried (kept between raises).
    const BoolEventArgs& BoolArgs() const { return m_boolArgs; }
    bool NoUpdate() const;

protected:
    friend class Singleton<FrameUpdater>;
    FrameUpdater() = default;

private:
    void RaiseUpdate(const Event<UpdateEventArgs>& event, float elapseSeconds, float realElapseSeconds);
    void RunQueuedActions();

    EventArgs m_voidArgs;
    BoolEventArgs m_boolArgs{true};
    UpdateEventArgs m_updateArgs{0, 0};

    mutable std::mutex m_queueLock;
    bool m_noUpdate = true;
    std::vector<std::function<void()>> m_updateQueue;
    std::vector<std::function<void()>> m_updateRunQueue;
};

}  // namespace Quillborne::Framework
