#include "app/component/TimerComponent.h"

#include "kernel/module/FrameworkBoot.h"

namespace Quillborne::AppComponent {

void TimerComponent::OnCreate()
{
    ModuleComponent::OnCreate();
    if (!HasModule() || m_initialisedGeneration == Framework::FrameworkBoot::Generation()) return;
    m_initialisedGeneration = Framework::FrameworkBoot::Generation();
    Init();
}

}  // namespace Quillborne::AppComponent
