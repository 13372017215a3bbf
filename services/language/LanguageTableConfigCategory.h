// The language table: rows by id from the default language text, and by key from the current
// language's own text (the one texts are looked up in). A bad or repeated line is logged and
// skipped, so one broken text never blanks a whole language.
#pragma once

#include "kernel/utility/FormatArg.h"
#include "services/language/LanguageTableConfig.h"
#include "services/tables/ATableConfigCategory.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quillborne::Framework::TableConfig {

class LanguageTableConfigCategory final : public ATableConfigCategory<LanguageTableConfig> {
public:
    static constexpr std::string_view LoadingTipMark = "Lan_LoadingTip";

    void BeginInit() override;

    // Invalid keys give the empty text, missing ones the key itself (before the first read too).
    static std::string Get(std::string_view key);
    // Get's text as a composite format over args; an empty text is given unchanged, and a text
    // whose placeholders do not fit is logged and given unformatted.
    static std::string GetFormat(std::string_view key, std::span<const Utility::FormatArg> args);
    template <Utility::Formattable... Args>
    static std::string GetFormat(std::string_view key, const Args&... args)
    {
        const std::array<Utility::FormatArg, sizeof...(Args)> packed{Utility::FormatArg(args)...};
        return GetFormat(key, std::span<const Utility::FormatArg>(packed));
    }
    static std::shared_ptr<const LanguageTableConfig> TryGet(std::string_view key);
    static std::string QueryString(std::string_view key, std::string_view defaultValue);
    static std::string GetRandomLoadingTip();
    // False for none, the empty text, "-1", "null", "Null" and "NULL".
    static bool IsConfigStringValid(std::optional<std::string_view> value);

    // The text of the current language, else the default language text; none when neither is loaded.
    const std::string* GetLanguageConfigStr() const;

    static const std::vector<std::string>& LoadingTips() { return m_loadingTipsList; }
    // For tests: forgets the rows by key and the tips.
    static void ResetForTesting();

private:
    static std::optional<std::unordered_map<std::string, std::shared_ptr<const LanguageTableConfig>>> keyDict;
    static std::vector<std::string> m_loadingTipsList;
};

}  // namespace Quillborne::Framework::TableConfig
