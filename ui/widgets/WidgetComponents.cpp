/*
 * Enters the widget component types in the engine's component registry, where
 * ComponentAutoBindTool also looks up the type names of its entries. RegisterWidgetComponents
 * registers three types itself and leaves the rest to RegisterSmallWidgets.
 */
#include "ui/widgets/WidgetComponents.h"

#include "platform/engine/assets/ComponentRegistry.h"
#include "ui/guide/GuideHeightLightComponent.h"
#include "ui/widgets/ModelRotate.h"
#include "ui/widgets/UIBase.h"
#include "ui/widgets/small/ComponentAutoBindTool.h"
#include "ui/widgets/small/DragUIInput.h"
#include "ui/widgets/small/HoleImage.h"
#include "ui/widgets/small/ImageLoadComponent.h"
#include "ui/widgets/small/LayerSort.h"
#include "ui/widgets/small/MaskWord.h"
#include "ui/widgets/small/MaterialImage.h"
#include "ui/widgets/small/MouseDownUp.h"
#include "ui/widgets/small/RandomString.h"

namespace Quillborne::Framework::UI {

namespace {

// Folds over the comma operator, so the types register from left to right; the cast to void drops
// each result and rules out an overloaded comma.
template <class... T>
void RegisterAll()
{
    (static_cast<void>(Engine::ComponentRegistry::Register<T>()), ...);
}

void RegisterSmallWidgets()
{
    RegisterAll<ComponentAutoBindTool, MaskWord, RandomString, ImageLoadComponent, MaterialImage, HoleImage, LayerSort,
                MouseDownUp, DragUIInput>();
}

}  // namespace

void RegisterWidgetComponents()
{
    (void)Engine::ComponentRegistry::Register<UIBase>();
    (void)Engine::ComponentRegistry::Register<GuideHeightLightComponent>();
    (void)Engine::ComponentRegistry::Register<ModelRotate>();
    RegisterSmallWidgets();
}

}  // namespace Quillborne::Framework::UI
