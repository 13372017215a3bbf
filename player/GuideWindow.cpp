/*
 * Registers the guide window under its template name and turns tip texts into the current language
 * before the base class shows them.
 */
#include "player/GuideWindow.h"

#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "services/language/ILanguageManager.h"

namespace Quillborne::Player {

using namespace Framework;

void GuideWindow::Register()
{
    // The lookup keeps a second call from registering the name twice.
    if (Engine::ComponentRegistry::Find("GuideWindow") == nullptr) (void)Engine::ComponentRegistry::Register<GuideWindow>("GuideWindow");
}

std::string GuideWindow::Translate(const std::string& text)
{
    if (!text.starts_with("Lan_")) return text;
    auto* language = FrameworkBoot::GetModule<LanguageManager::ILanguageManager>();
    // "Lan_Guide_Welcome" is looked up here, while "Hello" has already returned unchanged; without
    // a language module the key itself is shown.
    return language == nullptr ? text : language->GetValue(text);
}

void GuideWindow::ShowDefaultTips(const std::string& defaultContent, const Engine::Vector3& decaultPos)
{
    // Stored already translated, so LastTip() does not change when the language does later.
    m_lastTip = Translate(defaultContent);
    GuideWindowBase::ShowDefaultTips(m_lastTip, decaultPos);
}

void GuideWindow::ShowCustomTips(const std::vector<std::string>& textObjects, const std::vector<std::string>& textContents)
{
    std::vector<std::string> shown;
    shown.reserve(textContents.size());
    for (const std::string& text : textContents) shown.push_back(Translate(text));
    GuideWindowBase::ShowCustomTips(textObjects, shown);
}

}  // namespace Quillborne::Player
