/*
 * Registers the seven text components with the engine's component registry in one call.
 */
#include "ui/text/TextComponents.h"

#include "platform/engine/assets/ComponentRegistry.h"
#include "ui/text/CurvedText.h"
#include "ui/text/FontChooserComponent.h"
#include "ui/text/LanguageComponent.h"
#include "ui/text/TextPro.h"
#include "ui/text/TextVirtical.h"
#include "ui/text/UIStyleComponent.h"
#include "ui/text/UITextStyleComponent.h"

namespace Quillborne::Framework::UI {

namespace {

// The comma fold calls Register once per type, from left to right; the cast discards each result.
template <class... T>
void RegisterAll()
{
    (static_cast<void>(Engine::ComponentRegistry::Register<T>()), ...);
}

}  // namespace

void RegisterTextComponents()
{
    RegisterAll<UITextStyleComponent, UIStyleComponent, LanguageComponent, FontChooserComponent, TextPro, TextVirtical,
                CurvedText>();
}

}  // namespace Quillborne::Framework::UI
