/*
 * Enters the three world-anchored UI components into the component registry, which has to happen
 * before templates that use them are instantiated.
 */
#include "ui/world/WorldComponents.h"

#include "platform/engine/assets/ComponentRegistry.h"
#include "ui/world/WorldUI.h"
#include "ui/world/WorldUIBindPos.h"
#include "ui/world/WorldUIBindTransform.h"

namespace Quillborne::Framework::UI {

void RegisterWorldComponents()
{
    (void)Engine::ComponentRegistry::Register<WorldUI>();
    (void)Engine::ComponentRegistry::Register<WorldUIBindPos>();
    (void)Engine::ComponentRegistry::Register<WorldUIBindTransform>();
}

}  // namespace Quillborne::Framework::UI
