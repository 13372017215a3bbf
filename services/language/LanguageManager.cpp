// The language module.
#include "services/language/LanguageManager.h"

#include "kernel/event/IEventManager.h"
#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Application.h"
#include "services/language/LanguageTableConfigCategory.h"
#include "services/language/OnLanguageChangeEventArgs.h"
#include "services/records/FileBasedPrefs.h"
#include "services/tables/TableText.h"

#include <algorithm>

namespace Quillborne::Framework::LanguageManager {

using TableConfig::LanguageTableConfigCategory;

// Chooses the current language at start and on a switch, and passes text lookups on to the
// language table. Init and SwitchLanguage both go through ApplyCurrentLanguage, which reads the
// stored number and derives CurrentLanguage and LangugeIdentifier together. The table picks its
// text by that identifier when it is read, so the identifier has to be set before the table's
// BeginInit.
void LanguageManager::Init() { ApplyCurrentLanguage(); }

void LanguageManager::ApplyCurrentLanguage()
{
    // The default of -1 marks "no choice stored", since valid numbers start at 0; a stored
    // negative number also falls back to the device language.
    int number = FileBasedPrefs::GetInt(LanguageKey, -1);
    if (number < 0) number = GetSystemLanguage();
    // Applies to a stored 42 as well as to an unrecognised device language, so CurrentLanguage
    // becomes 10 in both cases.
    if (number == LanguageHelper::Unknown) number = LanguageHelper::English;
    CurrentLanguage = number;
    LangugeIdentifier = LanguageHelper::GetLangugeIdentifier(number);
}

int LanguageManager::GetSystemLanguage() const
{
    return LanguageHelper::NumberOfSystemLanguage(Engine::Application::systemLanguage());
}

void LanguageManager::SwitchLanguage(int language)
{
    if (language == CurrentLanguage) return;
    CurrentLanguage = language;
    // Must come before ApplyCurrentLanguage, which reads the number back from the store and would
    // otherwise restore the old language. Passing -1 here therefore returns to the device
    // language.
    FileBasedPrefs::SetInt(LanguageKey, language);
    ApplyCurrentLanguage();
    Event::IEventManager* events = FrameworkBoot::Event();
    // By now the new language is stored and applied; only the notification is lost.
    if (events == nullptr) {
        Log::Error("Event manager is invalid.");
        return;
    }
    auto* e = OnLanguageChangeEventArgs::Create(LangugeIdentifier);
    events->Fire(std::any(e->Id()), e);
}

const std::vector<std::string>& LanguageManager::GetHowManyLanguageConfigHave()
{
    if (LanguagesHave) return *LanguagesHave;
    const auto texts = TableConfig::TableText::Current();
    // Returned without filling LanguagesHave, so a later call during a load can still compute the
    // real list.
    if (!texts) return m_onlyEnglish;
    std::vector<std::string> have;
    for (const std::string& name : texts->Names()) {
        if (name.find("LanguageTableConfig") == std::string::npos) continue;
        const std::size_t cut = name.find('_');
        if (cut == std::string::npos) continue;
        const std::size_t end = name.find('_', cut + 1);
        // The language is the part between the first and second underscore, or up to the end:
        // "LanguageTableConfig_French_2" has them at 19 and 26, so 6 characters, "French", are
        // taken. Repeated languages are not merged.
        have.push_back(name.substr(cut + 1, end == std::string::npos ? std::string::npos : end - cut - 1));
    }
    if (std::find(have.begin(), have.end(), "English") == have.end()) have.emplace_back("English");
    LanguagesHave = std::move(have);
    return *LanguagesHave;
}

std::string LanguageManager::GetValue(std::string_view key) const { return LanguageTableConfigCategory::Get(key); }

std::string LanguageManager::GetFormatValue(std::string_view key, std::span<const Utility::FormatArg> args) const
{
    return LanguageTableConfigCategory::GetFormat(key, args);
}

std::string LanguageManager::GetOneRandomTip() const { return LanguageTableConfigCategory::GetRandomLoadingTip(); }

std::string LanguageManager::PrefixGetValue(std::string_view prefix, std::string_view key) const
{
    // The joined key always holds an underscore, so it is never one of the invalid keys: a missing
    // "UI" and "Ok" pair gives back "UI_Ok".
    return GetValue(std::string(prefix) + "_" + std::string(key));
}

std::string LanguageManager::PrefixGetFormatValue(std::string_view prefix, std::string_view key,
                                                  std::span<const Utility::FormatArg> args) const
{
    return GetFormatValue(std::string(prefix) + "_" + std::string(key), args);
}

}  // namespace Quillborne::Framework::LanguageManager
