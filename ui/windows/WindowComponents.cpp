/*
 * Enters three manager components and two window classes into the component registry, with one
 * Register call for each class. The call has to come before templates that use these components
 * are instantiated, and a further window component needs its own line here.
 */
#include "ui/windows/WindowComponents.h"

#include "platform/engine/assets/ComponentRegistry.h"
#include "ui/windows/UIAnimManager.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIStackManager.h"
#include "ui/windows/UIViewWindowBase.h"
#include "ui/windows/UIWindowBase.h"

namespace Quillborne::Framework::UI {

void RegisterWindowComponents()
{
    // Registering a class again under its own name changes nothing.
    (void)Engine::ComponentRegistry::Register<UILayerManager>();
    (void)Engine::ComponentRegistry::Register<UIStackManager>();
    (void)Engine::ComponentRegistry::Register<UIAnimManager>();
    (void)Engine::ComponentRegistry::Register<UIWindowBase>();
    (void)Engine::ComponentRegistry::Register<UIViewWindowBase>();
}

}  // namespace Quillborne::Framework::UI
