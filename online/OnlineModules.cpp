// The registration of every component class of the online layer that a template may name.
#include "online/OnlineModules.h"

#include "online/ad/AdLoadingWindow.h"
#include "online/shell/OnlineShellServices.h"
#include "platform/engine/assets/ComponentRegistry.h"

namespace Quillborne::AppComponent {

void RegisterOnlineModules()
{
    // Under their full names ("Quillborne.AppComponent.AdLoadingWindow"), as the templates give them.
    (void)Engine::ComponentRegistry::Register<AdLoadingWindow>();
    // The shell's windows reach the web pages and the client through these from now on.
    Online::OnlineShellServices::InstallShared();
}

namespace {

// The build puts this file on the link line of every binary that links the layer, so linking
// the layer registers its components before main, before the first template names one.
[[maybe_unused]] const bool s_registered = (RegisterOnlineModules(), true);

}  // namespace

}  // namespace Quillborne::AppComponent
