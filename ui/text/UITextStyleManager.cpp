// Reading, writing and applying the text style table.
#include "ui/text/UITextStyleManager.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "kernel/log/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Font.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/json/JsonDocument.h"
#include "services/files/FileUtils.h"
#include "services/language/LanguageHelper.h"
#include "ui/text/FontLoad.h"
#include "ui/text/TextFontLoader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <exception>
#include <utility>

namespace Quillborne::Framework::UI {

namespace {

using Engine::FontStyle;
using Engine::HorizontalWrapMode;
using Engine::TextAnchor;
using Engine::VerticalWrapMode;

// Pairs of an enumeration value and its spelling in the style file. Reading and writing share one
// table, so a name that is written can be read back.
template <class E, std::size_t N>
using Names = std::array<std::pair<E, const char*>, N>;

// The first entry is also what NameOf falls back on, so the order matters: an unlisted font style
// is written as "Normal".
constexpr Names<FontStyle, 4> kFontStyles{{{FontStyle::Normal, "Normal"},
                                           {FontStyle::Bold, "Bold"},
                                           {FontStyle::Italic, "Italic"},
                                           {FontStyle::BoldAndItalic, "BoldAndItalic"}}};
constexpr Names<TextAnchor, 9> kAnchors{{{TextAnchor::UpperLeft, "UpperLeft"},
                                         {TextAnchor::UpperCenter, "UpperCenter"},
                                         {TextAnchor::UpperRight, "UpperRight"},
                                         {TextAnchor::MiddleLeft, "MiddleLeft"},
                                         {TextAnchor::MiddleCenter, "MiddleCenter"},
                                         {TextAnchor::MiddleRight, "MiddleRight"},
                                         {TextAnchor::LowerLeft, "LowerLeft"},
                                         {TextAnchor::LowerCenter, "LowerCenter"},
                                         {TextAnchor::LowerRight, "LowerRight"}}};
constexpr Names<HorizontalWrapMode, 2> kHorizontal{{{HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"}}};
constexpr Names<VerticalWrapMode, 2> kVertical{{{VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"}}};

// Linear search, as the tables hold nine entries at most. A value outside the table gives the
// first name instead of null, so ToText has a string to write that RecordReader accepts.
template <class E, std::size_t N>
const char* NameOf(const Names<E, N>& names, E value)
{
    for (const auto& [entry, name] : names)
        if (entry == value) return name;
    return names[0].second;
}

// Reads the record's fields into `data`; false with `error` naming the first bad field.
class RecordReader {
public:
    // Keeps references to both arguments, so the record and the error string must outlive the
    // reader.
    RecordReader(const nlohmann::json& record, std::string& error) : m_record(record), m_error(error) {}

    bool Read(const char* field, std::string& out) const
    {
        return Take(field, [&](const nlohmann::json& value) {
            if (!value.is_string()) return false;
            out = value.get<std::string>();
            return true;
        });
    }
    bool Read(const char* field, int& out) const
    {
        return Take(field, [&](const nlohmann::json& value) {
            // A number written as 30.0 is a float to the JSON library and is refused here; 30 is
            // taken.
            if (!value.is_number_integer()) return false;
            const auto number = value.get<std::int64_t>();
            // The range is tested in 64 bits, before the cast, so narrowing to int cannot change
            // the number.
            if (number < -1000000 || number > 1000000) return false;
            out = static_cast<int>(number);
            return true;
        });
    }
    bool Read(const char* field, float& out) const
    {
        return Take(field, [&](const nlohmann::json& value) {
            // Takes integers as well as fractions, so a line spacing of 1 reads the same as 1.0.
            if (!value.is_number()) return false;
            out = value.get<float>();
            return true;
        });
    }
    bool Read(const char* field, bool& out) const
    {
        return Take(field, [&](const nlohmann::json& value) {
            if (!value.is_boolean()) return false;
            out = value.get<bool>();
            return true;
        });
    }
    // Matches the spelling exactly, case included: "Bold" is found, "bold" is refused. On a
    // refusal `out` keeps its earlier value.
    template <class E, std::size_t N>
    bool Read(const char* field, E& out, const Names<E, N>& names) const
    {
        return Take(field, [&](const nlohmann::json& value) {
            if (!value.is_string()) return false;
            for (const auto& [entry, name] : names) {
                if (value.get<std::string>() != name) continue;
                out = entry;
                return true;
            }
            return false;
        });
    }

private:
    // The shared path of the Read overloads: finds the field, lets `take` check and store the
    // value, and writes the error if it refuses.
    template <class F>
    bool Take(const char* field, F&& take) const
    {
        const auto found = m_record.find(field);
        // An absent field counts as read, which is how defaults survive. A field present with null
        // is not absent: it goes to `take` and fails the type check.
        if (found == m_record.end()) return true;
        if (take(*found)) return true;
        m_error = std::string("field \"") + field + "\" has a value of the wrong form";
        return false;
    }

    const nlohmann::json& m_record;
    std::string& m_error;
};

bool ReadRecord(const nlohmann::json& record, TextStyleData& data, std::string& error)
{
    // The JSON library's find gives end() on a value that is not an object, so without this test a
    // record such as 5 would pass as one made of defaults.
    if (!record.is_object()) {
        error = "the record is not an object";
        return false;
    }
    const RecordReader read(record, error);
    // The && chain stops at the first bad field, so `error` names that one. By then `data` may be
    // partly filled: with a bad fontSize, fontName is already set. The caller must drop the record
    // on false, as ParseData does.
    return read.Read("fontName", data.fontName) && read.Read("fontSize", data.fontSize) &&
           read.Read("fontStyle", data.fontStyle, kFontStyles) && read.Read("bestFit", data.bestFit) &&
           read.Read("minSize", data.minSize) && read.Read("maxSize", data.maxSize) &&
           read.Read("alignment", data.alignment, kAnchors) && read.Read("alignByGeometry", data.alignByGeometry) &&
           read.Read("richText", data.richText) && read.Read("horizontalOverflow", data.horizontalOverflow, kHorizontal) &&
           read.Read("verticalOverflow", data.verticalOverflow, kVertical) && read.Read("lineSpacing", data.lineSpacing);
}

// "10" -> 10; only plain decimal numbers.
std::optional<int> LanguageNumber(std::string_view text)
{
    int number = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that does not fit, so "10a" leaves `end` short of
    // the text's end and is refused, as are "+10" and " 10". A minus sign is accepted: "-1" gives
    // -1.
    if (failure != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return number;
}

// The engine's name of a system-language number.
std::string LanguageName(int language)
{
    // Tested ahead of the name table, so the answer for 40 does not depend on what the table
    // holds.
    if (language == 40) return "ChineseSimplified";
    if (language == LanguageManager::LanguageHelper::Unknown) return "Unknown";
    // The range test guards the index below. Other numbers are given as digits, so a log line
    // still shows which language was asked for.
    if (language >= 0 && language < LanguageManager::LanguageHelper::LanguageCount)
        return std::string(LanguageManager::LanguageHelper::Names()[static_cast<std::size_t>(language)]);
    return std::to_string(language);
}

}  // namespace

// Bad input is handled at two levels: a text that is not a JSON object fails as a whole, while a
// bad style or record is logged and left out and the rest is still read.
std::optional<UITextStyleManager::StyleTable> UITextStyleManager::ParseData(std::string_view text, std::string& error)
{
    StyleTable table;
    // Blank text is not valid JSON, so it is answered before the parser sees it. ReadStyleText
    // returns an empty string for an absent resource, which becomes an empty table here.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return table;
    const nlohmann::json document = Engine::Json::ReadDocument(text);
    if (document.is_discarded() || !document.is_object()) {
        error = "the text is not a JSON object of styles";
        return std::nullopt;
    }
    for (const auto& [name, languages] : document.items()) {
        if (!languages.is_object()) {
            Log::Error("UITextStyleConfig: style " + name + " is not an object of languages; skipped");
            continue;
        }
        // The entry is made before its records are read. A style whose records are all refused
        // therefore stays in the table without languages, and GetTextStyleData reports the
        // language as missing, not the name.
        LanguageStyles& styles = table[name];
        for (const auto& [key, record] : languages.items()) {
            const std::optional<int> language = LanguageNumber(key);
            // A new record for each language, so no field carries over from the one before or from
            // a refused one.
            TextStyleData data;
            std::string why;
            if (!language) why = "the language is not a number";
            if (language && ReadRecord(record, data, why)) {
                // Assignment replaces an earlier record of the same number. The keys "010" and
                // "10" both parse to 10, and the one visited later wins.
                styles[*language] = std::move(data);
                continue;
            }
            Log::Error("UITextStyleConfig: style " + name + ", language " + key + ": " + why + "; skipped");
        }
    }
    return table;
}

// Uses the ordered JSON type so that fields appear in the order listed below. Styles follow the
// map's name order and languages their numeric order, 6 before 10. The JSON library's dump throws
// if a name is not valid UTF-8.
std::string UITextStyleManager::ToText(const StyleTable& table)
{
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const auto& [name, styles] : table) {
        nlohmann::ordered_json languages = nlohmann::ordered_json::object();
        for (const auto& [language, data] : styles) {
            languages[std::to_string(language)] = {
                {"fontName", data.fontName},
                {"fontSize", data.fontSize},
                {"fontStyle", NameOf(kFontStyles, data.fontStyle)},
                {"bestFit", data.bestFit},
                {"minSize", data.minSize},
                {"maxSize", data.maxSize},
                {"alignment", NameOf(kAnchors, data.alignment)},
                {"alignByGeometry", data.alignByGeometry},
                {"richText", data.richText},
                {"horizontalOverflow", NameOf(kHorizontal, data.horizontalOverflow)},
                {"verticalOverflow", NameOf(kVertical, data.verticalOverflow)},
                {"lineSpacing", data.lineSpacing},
            };
        }
        document[name] = std::move(languages);
    }
    return document.dump(2) + "\n";
}

// Three outcomes: the text, an empty string when the resource does not exist, or none when reading
// the file failed. Init depends on the difference between the last two.
std::optional<std::string> UITextStyleManager::ReadStyleText()
{
    // A non-empty root means the resources are in use, and then the file path is not tried, even
    // if the resource is absent.
    if (!Engine::Resources::Root().empty()) {
        // Absent among the resources: no styles.
        if (!Engine::Resources::Find(StyleResource)) return std::string();
        return Engine::Resources::Load(StyleResource);
    }
    try {
        return FileUtils::LoadTextFileByPath(StyleFilePath);
    } catch (const std::exception& e) {
        // The exception ends here and becomes none, so callers see a failed file read as a value.
        Log::Error(std::string("UITextStyleConfig: ") + e.what());
        return std::nullopt;
    }
}

std::optional<UITextStyleManager::StyleTable> UITextStyleManager::ReadTable(std::string_view whenBad)
{
    const std::optional<std::string> text = ReadStyleText();
    // ReadStyleText has already logged this failure.
    if (!text) return std::nullopt;
    std::string error;
    std::optional<StyleTable> table = ParseData(*text, error);
    if (!table) Log::Error("UITextStyleConfig: " + error + std::string(whenBad));
    return table;
}

// A failed read and an empty file look the same to the caller here. Init calls ReadTable directly
// because it must tell them apart.
UITextStyleManager::StyleTable UITextStyleManager::LoadData() { return ReadTable("").value_or(StyleTable{}); }

void UITextStyleManager::Init()
{
    // The table is replaced, not merged: a style no longer in the file disappears, and an empty
    // file clears the table.
    if (std::optional<StyleTable> table = ReadTable("; the styles loaded before are kept")) styleDataDic = std::move(*table);
}

// Writes the file and leaves styleDataDic alone, so a changed style is not in use until the table
// is loaded again.
void UITextStyleManager::SaveData(const StyleTable& table)
{
    if (!FileUtils::CreateTextFile(StyleFilePath, ToText(table))) Log::Error("UITextStyleConfig: the style file was not written");
}

bool UITextStyleManager::ContainsData(std::string_view name, int language)
{
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    const auto found = styleDataDic.find(name);
    return found != styleDataDic.end() && found->second.contains(language);
}

std::optional<TextStyleData> UITextStyleManager::GetTextStyleData(std::string_view name, int language)
{
    const auto found = styleDataDic.find(name);
    if (found == styleDataDic.end()) {
        Log::Error("no TextStyleData name：" + std::string(name));
        return std::nullopt;
    }
    const auto style = found->second.find(language);
    if (style == found->second.end()) {
        Log::Error("no TextStyleData language：" + LanguageName(language));
        return std::nullopt;
    }
    // Returns a copy, so changing it does not alter the table.
    return style->second;
}

void UITextStyleManager::SetText(Engine::Text& text, std::string_view name, int language)
{
    // A style that is not there is skipped without a log (GetTextStyleData logs it).
    const auto found = styleDataDic.find(name);
    // The text keeps its present look, font included.
    if (found == styleDataDic.end()) return;
    if (const auto style = found->second.find(language); style != found->second.end()) SetText(text, style->second);
}

// Applies the font first and then the remaining settings. A missing font does not stop the style:
// size, alignment and the others are still set, over the font the text already has.
void UITextStyleManager::SetText(Engine::Text& text, const TextStyleData& data)
{
    const std::string path = FrameworkConstant::AssetPath::GetFont(data.fontName);
    if (FontLoad::Exists(path)) {
        // Without a loader for this text the font stays as it is and the settings below still
        // apply.
        if (TextFontLoader* loader = TextFontLoader::Of(text)) loader->Load(text, path);
    } else {
        Log::Error("dont find font :" + data.fontName);
        // This style is the newest: a font an older style is still loading must not land on it.
        if (auto* held = text.sceneObject().GetComponent<TextFontLoader>()) held->Release();
    }

    text.SetFontSize(data.fontSize);
    text.SetFontStyle(data.fontStyle);
    text.SetResizeTextForBestFit(data.bestFit);
    text.SetResizeTextMinSize(data.minSize);
    text.SetResizeTextMaxSize(data.maxSize);
    text.SetAlignment(data.alignment);
    text.SetSupportRichText(data.richText);
    text.SetHorizontalOverflow(data.horizontalOverflow);
    text.SetVerticalOverflow(data.verticalOverflow);
    text.SetLineSpacing(data.lineSpacing);
}

// The reverse of SetText: reads a text's present settings into a record that can be stored in a
// table and saved.
TextStyleData UITextStyleManager::GetTextStyleDataFromText(const Engine::Text& text)
{
    TextStyleData data;
    // A text without a font gives an empty name instead of a failed dereference.
    data.fontName = text.font() ? text.font()->name() : std::string();
    data.fontSize = text.fontSize();
    data.fontStyle = text.fontStyle();
    data.bestFit = text.resizeTextForBestFit();
    data.minSize = text.resizeTextMinSize();
    data.maxSize = text.resizeTextMaxSize();
    data.alignment = text.alignment();
    data.richText = text.supportRichText();
    data.horizontalOverflow = text.horizontalOverflow();
    data.verticalOverflow = text.verticalOverflow();
    data.lineSpacing = text.lineSpacing();
    return data;
}

}  // namespace Quillborne::Framework::UI
