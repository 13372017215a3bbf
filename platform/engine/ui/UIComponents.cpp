// Registration of the UI toolkit's components under their full names.
#include "platform/engine/ui/UIComponents.h"

#include "platform/engine/Camera.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/MaskableImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Renderer.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/SkinnedMeshRenderer.h"
#include "platform/engine/ui/UIView.h"
#include "platform/engine/ui/Widgets.h"

namespace Engine {

namespace {

// The fold over the comma operator registers the types one after another in the order listed. The
// cast to void discards each result and rules out an overloaded comma.
template <class... T>
void RegisterAll()
{
    (static_cast<void>(ComponentRegistry::Register<T>()), ...);
}

}  // namespace

// Registration is an explicit list, not a discovery of types: a new component that templates
// should name has to be added to one of the two calls below.
void RegisterUIComponents()
{
    RegisterAll<RectTransform, Canvas, CanvasScaler, GraphicRaycaster, EventSystem, Camera, Graphic, Image, RawImage,
                Text, TextMesh, Mask, Selectable, Button, Toggle, Slider, InputField, CanvasGroup, ScrollRect, UIView>();
    RegisterAll<MaskableImage, Renderer, SpriteRenderer, SkinnedMeshRenderer, EventTrigger>();
}

}  // namespace Engine
