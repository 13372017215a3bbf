/*
 * Makes three pointer components known to the engine's registry under their classes; each result
 * is discarded, so the caller gets no report of it.
 */
#include "ui/input/InputComponents.h"

#include "platform/engine/assets/ComponentRegistry.h"
#include "ui/input/DragAcceptor.h"
#include "ui/input/Empty4Raycast.h"
#include "ui/input/LongPressAcceptor.h"

namespace Quillborne::Framework::UI {

void RegisterInputComponents()
{
    (void)Engine::ComponentRegistry::Register<LongPressAcceptor>();
    (void)Engine::ComponentRegistry::Register<DragAcceptor>();
    (void)Engine::ComponentRegistry::Register<Empty4Raycast>();
}

}  // namespace Quillborne::Framework::UI
