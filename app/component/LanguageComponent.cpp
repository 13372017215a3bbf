// Language and texts through the language module.
#include "app/component/LanguageComponent.h"

namespace Quillborne::AppComponent {

using Framework::LanguageManager::ILanguageManager;

void LanguageComponent::OnCreate()
{
    // Must come first: it registers the component and fetches the module, and on the first run
    // HasModule is false until then.
    ModuleComponent::OnCreate();
    // The fetch has already logged a missing module. OnSingletonInit runs this hook again, and
    // Init with it.
    if (HasModule()) Init();
}

void LanguageComponent::Init()
{
    Forward([](ILanguageManager& language) { language.Init(); });
}

int LanguageComponent::GetCurrentLanguage()
{
    return Forward(0, [](ILanguageManager& language) { return language.GetCurrentLanguage(); });
}

int LanguageComponent::GetSystemLanguage()
{
    return Forward(0, [](ILanguageManager& language) { return language.GetSystemLanguage(); });
}

std::string LanguageComponent::GetLangugeIdentifier()
{
    return Forward(std::string(), [](ILanguageManager& language) { return language.GetLangugeIdentifier(); });
}

void LanguageComponent::SwitchLanguage(int language)
{
    // The number is passed on without a range check. The module is called languages here because
    // language is the captured number.
    Forward([language](ILanguageManager& languages) { languages.SwitchLanguage(language); });
}

std::vector<std::string> LanguageComponent::GetHowManyLanguageConfigHave()
{
    return Forward(std::vector<std::string>(), [](ILanguageManager& language) { return language.GetHowManyLanguageConfigHave(); });
}

std::string LanguageComponent::GetValue(std::string_view key)
{
    return Forward(std::string(), [key](ILanguageManager& language) { return language.GetValue(key); });
}

std::string LanguageComponent::GetFormatValue(std::string_view key, std::span<const FormatArg> args)
{
    // The captures copy only the view and the span, not the data behind them; Forward runs the
    // lambda before it returns, so neither is held here past the call.
    return Forward(std::string(), [key, args](ILanguageManager& language) { return language.GetFormatValue(key, args); });
}

std::string LanguageComponent::GetOneRandomTip()
{
    return Forward(std::string(), [](ILanguageManager& language) { return language.GetOneRandomTip(); });
}

std::string LanguageComponent::PrefixGetValue(std::string_view prefix, std::string_view key)
{
    return Forward(std::string(), [prefix, key](ILanguageManager& language) { return language.PrefixGetValue(prefix, key); });
}

std::string LanguageComponent::PrefixGetFormatValue(std::string_view prefix, std::string_view key, std::span<const FormatArg> args)
{
    // Prefix and key go to the module separately, not joined here; without it the result is an
    // empty string, not the key.
    return Forward(std::string(), [prefix, key, args](ILanguageManager& language) {
        return language.PrefixGetFormatValue(prefix, key, args);
    });
}

}  // namespace Quillborne::AppComponent
