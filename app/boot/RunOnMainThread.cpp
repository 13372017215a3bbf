/*
 * Settles each piece of work in one of three ways: run inline, hand over to the frame updater, or
 * log and drop.
 */
#include "app/boot/RunOnMainThread.h"

#include "app/boot/AppBoot.h"
#include "kernel/log/Log.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/MainThread.h"

#include <string>
#include <utility>

namespace Quillborne::AppComponent {

bool RunOnMainThread(std::function<void()> work, std::string_view owner)
{
    if (Engine::MainThread::IsCurrent()) {
        work();
        return true;
    }
    if (Framework::FrameUpdater* updater = AppBoot::Updater) {
        // True here means only queued, while true from the inline branch means the work has
        // already finished.
        updater->ExecuteUpdateAction(std::move(work));
        return true;
    }
    Framework::Log::Error(std::string(owner) +
                          ": work came on another thread and no frame updater takes it to the main thread; it is dropped.");
    return false;
}

}  // namespace Quillborne::AppComponent
