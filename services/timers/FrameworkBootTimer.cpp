// The registry's cached timer getter, defined here so that the kernel never links against the
// services layer.
#include "kernel/module/FrameworkBoot.h"

#include "services/timers/ITimerManager.h"

namespace Quillborne::Framework {

Timer::ITimerManager* FrameworkBoot::Timer() { return Cached<Timer::ITimerManager>(); }

}  // namespace Quillborne::Framework
