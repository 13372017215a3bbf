#include "online/ad/ReportHop.h"

#include "app/boot/AppBoot.h"
#include "app/boot/RunOnMainThread.h"
#include "app/component/TimerComponent.h"
#include "kernel/log/RunGuarded.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <utility>

namespace Quillborne::AppComponent {

void ReportHop::RunGuarded(const Action& action)
{
    if (action) (void)Framework::RunGuarded(action, [] { return "AdMgr: an ad action"; });
}

void ReportHop::OnMain(Action work) { (void)RunOnMainThread(std::move(work), "AdMgr"); }

void ReportHop::Post(Action action, float delay)
{
    if (!action || AppBoot::Timer == nullptr) return;
    const int frame = Engine::Time::frameCount();
    std::erase_if(s_open, [frame](const Open& open) { return open.frame != frame || open.batch->posted; });
    auto open = std::find_if(s_open.begin(), s_open.end(), [delay](const Open& o) { return o.delay == delay; });
    if (open != s_open.end()) {
        open->batch->actions.push_back(std::move(action));
        return;
    }
    auto batch = std::make_shared<Batch>();
    batch->actions.push_back(std::move(action));
    s_open.push_back({frame, delay, batch});
    // The real clock: a paused game (time scale 0) still gets its ad's reports.
    const auto timer = AppBoot::Timer->Post2Real(
        [batch](int) {
            batch->posted = true;
            if (AppBoot::Updater == nullptr) return;
            AppBoot::Updater->ExecuteUpdateAction([batch] {
                // Each action guarded on its own: one that throws stops none of the others.
                for (const Action& each : batch->actions) RunGuarded(each);
            });
        },
        delay);
    // Without a timer module nothing was posted: a later action must not join a batch that never runs.
    if (timer == 0) s_open.pop_back();
}

}  // namespace Quillborne::AppComponent
