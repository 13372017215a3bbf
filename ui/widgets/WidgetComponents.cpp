#include "ui/widgets/WidgetComponents.h"

#include "platform/engine/assets/ComponentRegistry.h"
#include "ui/guide/GuideHeightLightComponent.h"
#include "ui/widgets/UIBase.h"

namespace Quillborne::Framework::UI {

void RegisterWidgetComponents()
{
    (void)Engine::ComponentRegistry::Register<UIBase>();
    (void)Engine::ComponentRegistry::Register<GuideHeightLightComponent>();
}

}  // namespace Quillborne::Framework::UI
