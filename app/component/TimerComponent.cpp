/*
 * Runs the base creation step, then initialises the timer module the first time round.
 */
#include "app/component/TimerComponent.h"

namespace Quillborne::AppComponent {

void TimerComponent::OnCreate()
{
    ModuleComponent::OnCreate();
    if (FirstTimeForModule()) Init();
}

}  // namespace Quillborne::AppComponent
