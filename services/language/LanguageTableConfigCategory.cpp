// Reading the language table and looking texts up by key.
#include "services/language/LanguageTableConfigCategory.h"

#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/utility/RandomHelper.h"
#include "kernel/utility/Text.h"
#include "services/language/ILanguageManager.h"
#include "services/language/LanguageHelper.h"

#include <algorithm>

namespace Quillborne::Framework::TableConfig {

// Fills a key-to-text map from the current language's table text and answers static lookups from
// it. BeginInit reads the default table into the inherited rows, then rebuilds this map and the
// tip list from the text GetLanguageConfigStr chooses. Both are static, so lookups need no
// instance and every reader sees the latest read. An empty optional means no read has started; an
// empty map means a read found no usable rows.
std::optional<std::unordered_map<std::string, std::shared_ptr<const LanguageTableConfig>>> LanguageTableConfigCategory::keyDict;
// Distinct tip texts in the order of their lines, rebuilt together with keyDict.
std::vector<std::string> LanguageTableConfigCategory::m_loadingTipsList;

namespace {
const std::string kDefaultTableName = "LanguageTableConfig";
}

void LanguageTableConfigCategory::BeginInit()
{
    ReadTable(kDefaultTableName, BadLinePolicy::LogAndSkip);
    m_loadingTipsList.clear();
    // Replaces the old map with an empty one, so no text of the previous language survives even
    // when the new text is missing.
    keyDict.emplace();
    const std::string* text = GetLanguageConfigStr();
    if (text == nullptr) return;
    const std::string plain = TableText::DecodeBody(*text, TablePathConfig::S_IsEncryptConfigJson());
    TableText::ForEachLine(plain, [&](std::string_view line, std::string_view trimmed) {
        // Caught per line, so a failure costs that line only and the loop goes on with the next.
        try {
            std::optional<LanguageTableConfig> row = JsonHelper::FromJson<LanguageTableConfig>(trimmed);
            if (!row) throw QuillborneFrameworkException("the line holds no row");
            // Checked before the tip is collected, so the first row of a key wins and a repeated
            // row adds no tip either.
            if (keyDict->contains(row->Key)) throw QuillborneFrameworkException("the key " + row->Key + " is already present");
            // Tips are compared by their text, not their key: two tip keys with the same text give
            // one entry and do not double its chance.
            if (row->Key.find(LoadingTipMark) != std::string::npos &&
                std::find(m_loadingTipsList.begin(), m_loadingTipsList.end(), row->Value) == m_loadingTipsList.end())
                m_loadingTipsList.push_back(row->Value);
            // The key is copied first because the same emplace call moves the row away.
            std::string key = row->Key;
            keyDict->emplace(std::move(key), std::make_shared<const LanguageTableConfig>(std::move(*row)));
        } catch (const std::exception& e) {
            Log::Error("parser json fail: " + std::string(line) + " (" + e.what() + ")");
        }
    });
}

const std::string* LanguageTableConfigCategory::GetLanguageConfigStr() const
{
    std::string identifier;
    if (auto* language = FrameworkBoot::GetModule<LanguageManager::ILanguageManager>())
        identifier = language->GetLangugeIdentifier();
    // With the identifier "french" this asks for "LanguageTableConfig_french"; without a language
    // module the name ends in the bare underscore.
    const std::string* own = TableText::GetText(LanguageManager::LanguageHelper::FormatTableName(kDefaultTableName, identifier));
    // An empty text counts as absent, so the default language is used instead of a table without
    // rows.
    if (own != nullptr && !own->empty()) return own;
    return TableText::GetText(kDefaultTableName);
}

bool LanguageTableConfigCategory::IsConfigStringValid(std::optional<std::string_view> value)
{
    if (!value || value->empty()) return false;
    // The match is exact, so other spellings such as "nULL" pass as ordinary keys.
    return *value != "-1" && *value != "null" && *value != "Null" && *value != "NULL";
}

std::string LanguageTableConfigCategory::Get(std::string_view key)
{
    if (!IsConfigStringValid(key)) return {};
    if (keyDict) {
        if (auto it = keyDict->find(std::string(key)); it != keyDict->end()) return it->second->Value;
    }
    return std::string(key);
}

std::string LanguageTableConfigCategory::GetFormat(std::string_view key, std::span<const Utility::FormatArg> args)
{
    // A missing key comes back as its own text and is then formatted like one.
    std::string text = Get(key);
    if (text.empty()) return text;
    try {
        return Utility::Text::Format(text, args);
    } catch (const std::exception& e) {
        Log::Error("Language text '" + std::string(key) + "' is not a format for its arguments: " + e.what());
        return text;
    }
}

// The shared pointer keeps a row usable for its holder even after BeginInit has replaced the map.
std::shared_ptr<const LanguageTableConfig> LanguageTableConfigCategory::TryGet(std::string_view key)
{
    if (!keyDict) return nullptr;
    auto it = keyDict->find(std::string(key));
    return it == keyDict->end() ? nullptr : it->second;
}

// Unlike Get, this does not screen invalid keys. A row with an empty value gives the empty text,
// not the default.
std::string LanguageTableConfigCategory::QueryString(std::string_view key, std::string_view defaultValue)
{
    auto row = TryGet(key);
    return row ? row->Value : std::string(defaultValue);
}

std::string LanguageTableConfigCategory::GetRandomLoadingTip()
{
    if (m_loadingTipsList.empty()) return {};
    // The indexing relies on Range leaving out its upper bound: with 3 tips the index must be 0, 1
    // or 2.
    const int index = RandomHelper::Range(0, static_cast<int>(m_loadingTipsList.size()));
    return m_loadingTipsList[static_cast<std::size_t>(index)];
}

void LanguageTableConfigCategory::ResetForTesting()
{
    // Back to the state before the first read, not to an empty map; the inherited rows by id are
    // not touched here.
    keyDict.reset();
    m_loadingTipsList.clear();
}

}  // namespace Quillborne::Framework::TableConfig
