// Engine work that spans frames (bundle opens, asset loads, scene loads): progress, a done
// flag, an error text and completion callbacks. The current World advances every running
// operation once a frame, from the frame after the one that started it, so an operation never
// completes inside the call that starts it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class FrameOperation {
public:
    FrameOperation(const FrameOperation&) = delete;
    FrameOperation& operator=(const FrameOperation&) = delete;
    virtual ~FrameOperation();

    bool isDone() const { return m_done; }
    // 0 to 1; 1 once done.
    float progress() const { return m_progress; }
    // Empty unless the operation failed.
    const std::string& error() const { return m_error; }

    // Runs once, when the operation is done; at once when it already is. An exception it
    // throws is logged and goes no further.
    void AddCompleted(std::function<void(FrameOperation&)> callback);

    // Hands a new operation to the current world (once; again changes nothing). Without a
    // world it fails at once (logged).
    static void Launch(const std::shared_ptr<FrameOperation>& operation);

protected:
    FrameOperation() = default;
    // One frame's worth of work.
    virtual void Advance() = 0;
    void SetProgress(float progress);
    // Done, with progress 1; runs the completion callbacks.
    void Finish(std::string error = {});

private:
    friend class FrameOperations;
    // Done without callbacks: the world that ran the operation is gone.
    void Abandon(std::string error);

    int m_startFrame = 0;
    bool m_launched = false;
    bool m_done = false;
    float m_progress = 0;
    std::string m_error;
    std::vector<std::function<void(FrameOperation&)>> m_completed;
};

// A load that takes Frames frames (progress 1/Frames each), or finishes at once when its
// result is read early, as an engine completes a load synchronously on demand.
class LoadOperation : public FrameOperation {
public:
    static constexpr int Frames = 4;

protected:
    LoadOperation() = default;
    // Result readers call this first.
    void CompleteNow();
    // Performs the load and calls Finish.
    virtual void Run() = 0;

private:
    void Advance() final;
    int m_step = 0;
    bool m_running = false;
};

}  // namespace Engine
