// The language name table and identifiers.
#include "services/language/LanguageHelper.h"

#include <cctype>

namespace Quillborne::Framework::LanguageManager {

// Translates between language numbers and names in both directions. NumberOfSystemLanguage turns
// an engine name into an index of this table, and GetLangugeIdentifier turns an index into a
// lower-case identifier, which FormatTableName can append to a table name. The position of an
// entry is its number, so reordering entries changes what stored numbers mean.
const std::array<std::string_view, LanguageHelper::LanguageCount>& LanguageHelper::Names()
{
    static constexpr std::array<std::string_view, LanguageCount> names{
        "Afrikaans", "Arabic",    "Basque",     "Belarusian", "Bulgarian", "Catalan",       "Chinese",   "Czech",
        "Danish",    "Dutch",     "English",    "Estonian",   "Faroese",   "Finnish",       "French",    "German",
        "Greek",     "Hebrew",    "Hungarian",  "Icelandic",  "Indonesian", "Italian",      "Japanese",  "Korean",
        "Latvian",   "Lithuanian", "Norwegian", "Polish",     "Portuguese", "Romanian",     "Russian",   "SerboCroatian",
        "Slovak",    "Slovenian", "Spanish",    "Swedish",    "Thai",      "Turkish",       "Ukrainian", "Vietnamese",
        "Chinese",   "ChineseTraditional", "English"};
    return names;
}

std::string LanguageHelper::FormatTableName(std::string_view rawName, std::string_view identifier)
{
    return std::string(rawName) + "_" + std::string(identifier);
}

std::string LanguageHelper::GetLangugeIdentifier(int number)
{
    // Tested before the cast, which would turn a negative number into a huge index. Numbers 6 and
    // 40 both give "chinese", and 42 gives "english".
    if (number < 0 || number >= LanguageCount) return {};
    return SetLang(Names()[static_cast<std::size_t>(number)]);
}

std::string LanguageHelper::SetLang(std::string_view name)
{
    const std::size_t cut = name.find('_');
    // A leading underscore does not count as a suffix mark: "Chinese_A" is cut to "Chinese", but
    // "_A" stays whole.
    if (cut != std::string_view::npos && cut > 0) name = name.substr(0, cut);
    std::string out(name);
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the inner cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int LanguageHelper::NumberOfSystemLanguage(std::string_view engineName)
{
    // The engine's own spellings of the three numbers whose table names differ or repeat.
    if (engineName == "ChineseSimplified") return 40;
    if (engineName == "ChineseTraditional") return 41;
    if (engineName == "Unknown") return Unknown;
    const auto& names = Names();
    // Only the first 40 entries are searched, where each name occurs once: "Chinese" gives 6 and
    // "English" gives 10.
    for (int i = 0; i < 40; ++i)
        if (names[static_cast<std::size_t>(i)] == engineName) return i;
    return Unknown;
}

}  // namespace Quillborne::Framework::LanguageManager
