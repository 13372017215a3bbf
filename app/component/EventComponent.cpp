#include "app/component/EventComponent.h"

#include "kernel/reference/ReferencePool.h"

namespace Quillborne::AppComponent {

void EventComponent::Fire(std::any sender, Framework::AppEventArgs* e)
{
    if (auto* events = Module()) return events->Fire(std::move(sender), e);
    // Nobody will deliver it: hand the pooled arguments back rather than lose them.
    if (e != nullptr) Framework::ReferencePool::Release(e);
}

void EventComponent::FireNow(const std::any& sender, Framework::AppEventArgs* e)
{
    if (auto* events = Module()) return events->FireNow(sender, e);
    if (e != nullptr) Framework::ReferencePool::Release(e);
}

}  // namespace Quillborne::AppComponent
