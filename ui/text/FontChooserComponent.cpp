/*
 * Picks one of two fonts by the current language and puts it on a text. Start settles the text,
 * makes a first choice and subscribes; each language event runs ResetLanguage again. A choice
 * reaches Apply directly when the font was set in code, or through m_load when it is only named,
 * and m_loaded keeps that result for a repeated request.
 */
#include "ui/text/FontChooserComponent.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Font.h"
#include "platform/engine/ui/Graphic.h"
#include "services/language/ILanguageManager.h"
#include "ui/windows/UIManager.h"

namespace Quillborne::Framework::UI {

void FontChooserComponent::Start()
{
    if (!m_text) m_text = Engine::ObjectHandle<Engine::Text>(sceneObject().GetComponent<Engine::Text>());
    ResetLanguage();
    (void)m_subscription.Subscribe(EventHandler<AppEventArgs>(this, &FontChooserComponent::OnLanguageChangeEvent));
}

void FontChooserComponent::Apply(const std::shared_ptr<Engine::Font>& font)
{
    Engine::Text* text = m_text.Get();
    if (text != nullptr && text->font() != font) text->SetFont(font);
}

void FontChooserComponent::ResetLanguage()
{
    if (!m_text) return;
    LanguageManager::ILanguageManager* language = UIManager::LanguageMgr();
    const bool traditional = language != nullptr && language->GetCurrentLanguage() == ChineseTraditional;
    const FontReference& wanted = traditional ? m_Traditional : m_Simplified;
    // A font set in code wins over a name. With neither, Apply gets null and the text loses its
    // font. The release comes first so that a load still running for an earlier language cannot
    // overwrite this choice.
    if (wanted.font || wanted.name.empty()) {
        m_load.Release();
        m_loaded.reset();
        Apply(wanted.font);
        return;
    }
    const std::string path = FrameworkConstant::AssetPath::GetFont(wanted.name);
    if (m_load.holding() && m_load.path() == path) {
        // Asked for again: a running load sets it when it ends; a finished one's font at once.
        if (m_loaded) Apply(m_loaded);
        return;
    }
    // Emptied before the new load, so that a repeated request for this path while it runs cannot
    // apply the previous language's font.
    m_loaded.reset();
    m_load.Start(path, [this](std::shared_ptr<Engine::Font> font) {
        m_loaded = font;
        Apply(font);
    });
}

void FontChooserComponent::OnLanguageChangeEvent(const std::any&, AppEventArgs&) { ResetLanguage(); }

void FontChooserComponent::OnDestroy()
{
    m_subscription.Unsubscribe();
    m_load.Release();
    m_loaded.reset();
}

void FontChooserComponent::ApplyFields(const nlohmann::json& fields)
{
    const Engine::ComponentFields read(fields, *this, "FontChooserComponent");
    read.Read("m_Traditional", m_Traditional.name);
    read.Read("m_Simplified", m_Simplified.name);
}

}  // namespace Quillborne::Framework::UI
