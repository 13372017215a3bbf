// Asynchronous operations and the per-world list that advances them.
#include "platform/engine/assets/FrameOperation.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

#include <algorithm>

namespace Engine {

// Carries operations across the frames of one world. Launch stamps an operation with the current
// frame and adds it to the world's list, which advances it on later frames until it is done and
// then drops it. Finish marks the end once and runs the callbacks; operations still unfinished
// when the world goes are abandoned without them.
class FrameOperations : public WorldExtension {
public:
    explicit FrameOperations(World&) {}

    ~FrameOperations() override
    {
        for (const auto& operation : m_running)
            if (!operation->isDone()) operation->Abandon("The world ended before the operation finished.");
    }

    void Add(std::shared_ptr<FrameOperation> operation) { m_running.push_back(std::move(operation)); }

    void OnFrame() override
    {
        const int frame = Time::frameCount();
        // A copy: a step or a callback may start operations, which wait for the next frame.
        const auto running = m_running;
        for (const auto& operation : running) {
            // An operation started in frame 10 first advances in frame 11. The done test also
            // covers one that was completed early, for instance by another operation's step in
            // this same pass.
            if (operation->isDone() || frame <= operation->m_startFrame) continue;
            FrameOperation* step = operation.get();
            // Without this an operation whose step threw would stay in the list and be advanced
            // again each frame. One that had already finished keeps its result.
            if (!InvokeGuarded("Asynchronous operation", [step] { step->Advance(); }) && !step->isDone())
                step->Finish("The operation failed with an exception.");
        }
        std::erase_if(m_running, [](const auto& operation) { return operation->isDone(); });
    }

private:
    std::vector<std::shared_ptr<FrameOperation>> m_running;
};

FrameOperation::~FrameOperation() = default;

void FrameOperation::Launch(const std::shared_ptr<FrameOperation>& operation)
{
    if (!operation || operation->m_launched) return;
    // Set before the world is looked up, so a launch that failed for lack of a world is not tried
    // again either.
    operation->m_launched = true;
    World* world = World::Current();
    if (!world) {
        Debug::LogError("An asynchronous operation needs a running world.");
        operation->Finish("No world is running.");
        return;
    }
    operation->m_startFrame = Time::frameCount();
    world->Extension<FrameOperations>().Add(operation);
}

void FrameOperation::AddCompleted(std::function<void(FrameOperation&)> callback)
{
    if (!callback) return;
    if (m_done) {
        InvokeGuarded("Operation completed", [&] { callback(*this); });
        return;
    }
    m_completed.push_back(std::move(callback));
}

void FrameOperation::SetProgress(float progress)
{
    if (!m_done) m_progress = std::clamp(progress, 0.0f, 1.0f);
}

void FrameOperation::Finish(std::string error)
{
    if (m_done) return;
    // The whole result is in place before the callbacks run, so they can read it. A second Finish
    // returns above, which keeps the first result.
    m_done = true;
    m_progress = 1;
    m_error = std::move(error);
    // Taken out first: a callback may add another, which then runs at once.
    auto callbacks = std::exchange(m_completed, {});
    for (auto& callback : callbacks) InvokeGuarded("Operation completed", [&] { callback(*this); });
}

void FrameOperation::Abandon(std::string error)
{
    m_done = true;
    m_progress = 1;
    m_error = std::move(error);
    // Dropping the callbacks also releases whatever they captured.
    m_completed.clear();
}

void LoadOperation::Advance()
{
    // With Frames at 4, the first three steps report 0.25, 0.5 and 0.75, and the fourth performs
    // the load.
    if (++m_step >= Frames) CompleteNow();
    else SetProgress(static_cast<float>(m_step) / Frames);
}

void LoadOperation::CompleteNow()
{
    // A callback of this very load may read its result again while Run is under way.
    if (isDone() || m_running) return;
    m_running = true;
    Run();
    m_running = false;
    // A Run that returns without calling Finish becomes a failure here, so a reader does not wait
    // on it forever.
    if (!isDone()) Finish("The load ended without a result.");
}

}  // namespace Engine
