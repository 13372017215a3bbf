/*
 * Hands each component to ComponentBoot for registration when it is created.
 */
#include "app/component/FrameworkComponent.h"

#include "app/component/ComponentBoot.h"

namespace Quillborne::AppComponent {

void FrameworkComponent::OnCreate() { ComponentBoot::RegisterComponent(this); }

}  // namespace Quillborne::AppComponent
