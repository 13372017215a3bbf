/*
 * Registers five guide classes, windows and overlay components alike, in a single call. The
 * results are discarded, so the caller learns nothing of a refusal, and a further class needs its
 * own line here.
 */
#include "ui/guide/GuideComponents.h"

#include "platform/engine/assets/ComponentRegistry.h"
#include "ui/guide/CircleGuidanceController.h"
#include "ui/guide/Guide3DMaskWindow.h"
#include "ui/guide/GuideWindowBase.h"
#include "ui/guide/GuidanceEventPenetrate.h"
#include "ui/guide/RectGuidanceController.h"

namespace Quillborne::Framework::UI {

void RegisterGuideComponents()
{
    (void)Engine::ComponentRegistry::Register<GuideWindowBase>();
    (void)Engine::ComponentRegistry::Register<Guide3DMaskWindow>();
    (void)Engine::ComponentRegistry::Register<CircleGuidanceController>();
    (void)Engine::ComponentRegistry::Register<RectGuidanceController>();
    (void)Engine::ComponentRegistry::Register<GuidanceEventPenetrate>();
}

}  // namespace Quillborne::Framework::UI
