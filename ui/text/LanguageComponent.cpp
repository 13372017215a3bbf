/*
 * Fills a text with the language manager's value for languageKey. Start settles the target text
 * and calls Init, which subscribes and fills it for the first time; later language events come
 * back to ResetLanguage until OnDestroy unsubscribes.
 */
#include "ui/text/LanguageComponent.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "services/language/ILanguageManager.h"
#include "ui/windows/UIManager.h"

namespace Quillborne::Framework::UI {

namespace {

// Turns the two characters backslash and n into one line break: a, backslash, n, b is four
// characters going in and three coming out. A backslash at the very end or before another
// character is copied as it stands.
std::string WithLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

void LanguageComponent::Start()
{
    if (!m_text) m_text = Engine::ObjectHandle<Engine::Text>(sceneObject().GetComponent<Engine::Text>());
    Init();
}

void LanguageComponent::Init()
{
    (void)m_subscription.Subscribe(EventHandler<AppEventArgs>(this, &LanguageComponent::OnLanguageChangeEvent));
    ResetLanguage();
}

void LanguageComponent::ResetLanguage()
{
    if (languageKey.empty()) return;
    Engine::Text* text = m_text.Get();
    LanguageManager::ILanguageManager* language = UIManager::LanguageMgr();
    if (text == nullptr || language == nullptr) return;
    text->SetText(WithLineBreaks(language->GetValue(languageKey)));
}

void LanguageComponent::OnLanguageChangeEvent(const std::any&, AppEventArgs&) { ResetLanguage(); }

void LanguageComponent::OnDestroy() { m_subscription.Unsubscribe(); }

void LanguageComponent::ApplyFields(const nlohmann::json& fields)
{
    Engine::ComponentFields(fields, *this, "LanguageComponent").Read("languageKey", languageKey);
}

}  // namespace Quillborne::Framework::UI
