// The table of named text styles, one record per system-language number under each name, and
// the operations that apply a style to a UI text. The table lives for the process; the game
// code loads it with Init.
//
// The style file is JSON: an object of style names, each an object of language numbers
// (written as texts) to records with the fields of TextStyleData, the enumerations by name:
//   {"Title": {"10": {"fontName": "Sans", "fontSize": 30, "fontStyle": "Bold",
//                     "alignment": "MiddleCenter", ...}}}
// A field left out keeps its default. A record that cannot be read is logged and skipped;
// a text that is not such an object is logged and gives no table.
#pragma once

#include "ui/text/TextStyleData.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Text;
}

namespace Quillborne::Framework::UI {

class UITextStyleManager {
public:
    UITextStyleManager() = delete;

    using LanguageStyles = std::map<int, TextStyleData>;
    using StyleTable = std::map<std::string, LanguageStyles, std::less<>>;

    static constexpr std::string_view StyleFilePath = "Assets/Resources/Config/UITextStyleConfig.txt";
    // The same file among the built-in resources.
    static constexpr std::string_view StyleResource = "Config/UITextStyleConfig";

    static inline StyleTable styleDataDic;

    // styleDataDic = LoadData(); a file that cannot be read leaves the table as it was.
    static void Init();
    // The table of the style file: from the built-in resources while a world runs, else (the
    // editing tools) the file at StyleFilePath. Missing or empty: an empty table.
    static StyleTable LoadData();
    static void SaveData(const StyleTable& styleDataDic);

    // The table of a style text; none (with `error` set) when the text cannot be read as one.
    // A missing or empty text is an empty table.
    static std::optional<StyleTable> ParseData(std::string_view text, std::string& error);
    // The text SaveData writes, read back by ParseData to the same table.
    static std::string ToText(const StyleTable& table);

    static bool ContainsData(std::string_view name, int language);
    // None, logged, when the name or the language is missing.
    static std::optional<TextStyleData> GetTextStyleData(std::string_view name, int language);
    static void SetText(Engine::Text& text, std::string_view name, int language);
    static void SetText(Engine::Text& text, const TextStyleData& data);
    static TextStyleData GetTextStyleDataFromText(const Engine::Text& text);

private:
    static std::optional<std::string> ReadStyleText();
    // The table of the style file; none when it cannot be read or parsed (logged, `whenBad`
    // ending the message).
    static std::optional<StyleTable> ReadTable(std::string_view whenBad);
};

}  // namespace Quillborne::Framework::UI
