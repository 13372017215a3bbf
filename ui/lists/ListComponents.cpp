#include "ui/lists/ListComponents.h"

#include "platform/engine/assets/ComponentRegistry.h"
#include "ui/lists/UGridOffsetListView.h"
#include "ui/lists/USimpleDiffSizeListView.h"
#include "ui/lists/USimpleOffsetListView.h"

namespace Quillborne::Framework::UI {

void RegisterListComponents()
{
    (void)Engine::ComponentRegistry::Register<USimpleListView>();
    (void)Engine::ComponentRegistry::Register<USimpleOffsetListView>();
    (void)Engine::ComponentRegistry::Register<USimpleDiffSizeListView>();
    (void)Engine::ComponentRegistry::Register<UGridListView>();
    (void)Engine::ComponentRegistry::Register<UGridOffsetListView>();
}

}  // namespace Quillborne::Framework::UI
