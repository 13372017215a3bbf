/*
 * On start, takes the current language from the language manager, if there is one, and has
 * UITextStyleManager apply the named style to the text in that language.
 */
#include "ui/text/UITextStyleComponent.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "services/language/ILanguageManager.h"
#include "ui/text/UITextStyleManager.h"
#include "ui/windows/UIManager.h"

namespace Quillborne::Framework::UI {

void UITextStyleComponent::Start()
{
    if (LanguageManager::ILanguageManager* language = UIManager::LanguageMgr())
        SetTextStyleData(language->GetCurrentLanguage());
}

void UITextStyleComponent::SetTextStyleData(int language)
{
    // While the handle is empty the lookup runs again on each call, so a text added later is still
    // found.
    if (!text) text = Engine::ObjectHandle<Engine::Text>(sceneObject().GetComponent<Engine::Text>());
    Engine::Text* target = text.Get();
    if (target == nullptr || styleName.empty()) return;
    UITextStyleManager::SetText(*target, styleName, language);
}

void UITextStyleComponent::ApplyFields(const nlohmann::json& fields)
{
    Engine::ComponentFields(fields, *this, "UITextStyleComponent").Read("styleName", styleName);
}

}  // namespace Quillborne::Framework::UI
