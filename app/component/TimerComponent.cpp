#include "app/component/TimerComponent.h"

namespace Quillborne::AppComponent {

void TimerComponent::OnCreate()
{
    ModuleComponent::OnCreate();
    if (HasModule()) Init();
}

}  // namespace Quillborne::AppComponent
