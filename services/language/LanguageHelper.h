// The language names by the engine's system-language number, and the identifiers made of them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Quillborne::Framework::LanguageManager {

class LanguageHelper {
public:
    LanguageHelper() = delete;

    static constexpr int LanguageCount = 43;
    static constexpr int Unknown = 42;
    static constexpr int English = 10;
    static const std::array<std::string_view, LanguageCount>& Names();

    // "{0}_{1}".
    static std::string FormatTableName(std::string_view rawName, std::string_view identifier);
    // The lower-cased name without its "_" suffix; the empty text outside 0..42.
    static std::string GetLangugeIdentifier(int number);
    static std::string SetLang(std::string_view name);
    // The number of an engine language name ("English", "ChineseSimplified"); 42 when unknown.
    static int NumberOfSystemLanguage(std::string_view engineName);
};

}  // namespace Quillborne::Framework::LanguageManager
