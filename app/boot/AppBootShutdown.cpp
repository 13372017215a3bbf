// The registry's orderly end of the application, beside the boot object it destroys.
#include "app/boot/AppBoot.h"
#include "app/component/ComponentBoot.h"
#include "kernel/log/Log.h"
#include "platform/engine/Application.h"

namespace Quillborne::AppComponent {

void ComponentBoot::Shutdown(ShutdownType shutdownType)
{
    if (shutdownType == ShutdownType::Restart) {
        // The components are made once per process: a reloaded first scene would meet a
        // framework already shut down and components that refuse a second creation.
        Framework::Log::Error("Shutdown(Restart) is refused: the app components cannot be made again in this process.");
        return;
    }
    // Only a live boot object: asking the singleton getter would make a new one to destroy.
    if (AppBoot* boot = AppBoot::Existing()) boot->Shutdown();
    s_QuillborneFrameworkComponents.clear();
    if (shutdownType == ShutdownType::Quit) Engine::Application::Quit();
}

}  // namespace Quillborne::AppComponent
