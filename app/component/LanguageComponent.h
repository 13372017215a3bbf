// The app's language component (not the UI text component of the same name): the current
// language, switching it, and texts by key through the framework's language module.
#pragma once

#include "app/component/ModuleComponent.h"
#include "services/language/ILanguageManager.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::AppComponent {

class LanguageComponent final : public ModuleComponent<LanguageComponent, Framework::LanguageManager::ILanguageManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Language manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;

    using FormatArg = Framework::Utility::FormatArg;

    void Init();
    // The platform's language numbers; 0 once the module is gone.
    int GetCurrentLanguage();
    int GetSystemLanguage();
    std::string GetLangugeIdentifier();
    void SwitchLanguage(int language);
    std::vector<std::string> GetHowManyLanguageConfigHave();
    std::string GetValue(std::string_view key);
    std::string GetFormatValue(std::string_view key, std::span<const FormatArg> args);
    std::string GetOneRandomTip();
    std::string PrefixGetValue(std::string_view prefix, std::string_view key);
    std::string PrefixGetFormatValue(std::string_view prefix, std::string_view key, std::span<const FormatArg> args);

protected:
    // Settles the language through Init once the module is there.
    void OnCreate() override;
};

}  // namespace Quillborne::AppComponent
