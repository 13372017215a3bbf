// The language module: the current language from the player's stored choice or the device,
// the switch event, and text lookups in the language table.
#pragma once

#include "kernel/module/QuillborneFrameworkModule.h"
#include "services/language/ILanguageManager.h"
#include "services/language/LanguageHelper.h"

#include <optional>

namespace Quillborne::Framework::LanguageManager {

// Main thread only.
class LanguageManager final : public QuillborneFrameworkModule, public ILanguageManager {
public:
    static constexpr std::string_view LanguageKey = "quillborne_language_key";

    int Priority() const override { return 10; }
    void Update(float, float) override {}
    void Shutdown() override {}

    void Init() override;
    int GetCurrentLanguage() const override { return CurrentLanguage; }
    int GetSystemLanguage() const override;
    const std::string& GetLangugeIdentifier() const override { return LangugeIdentifier; }
    void SwitchLanguage(int language) override;
    // Computed from the names of the loaded table texts and then kept; outside a load there
    // are no names to read, so it gives only "English" and is computed again next time.
    const std::vector<std::string>& GetHowManyLanguageConfigHave() override;
    std::string GetValue(std::string_view key) const override;
    std::string GetFormatValue(std::string_view key, std::span<const Utility::FormatArg> args) const override;
    std::string GetOneRandomTip() const override;
    std::string PrefixGetValue(std::string_view prefix, std::string_view key) const override;
    std::string PrefixGetFormatValue(std::string_view prefix, std::string_view key,
                                     std::span<const Utility::FormatArg> args) const override;

private:
    void ApplyCurrentLanguage();

    std::string LangugeIdentifier;
    int CurrentLanguage = LanguageHelper::Unknown;
    std::optional<std::vector<std::string>> LanguagesHave;
    std::vector<std::string> m_onlyEnglish{"English"};
};

}  // namespace Quillborne::Framework::LanguageManager
