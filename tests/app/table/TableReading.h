// Reads an app table category from a JSON-lines text given in the test, the way the loader
// does (BeginInit, then EndInit, with the text among the texts of the read in progress).
#pragma once

#include "services/tables/TablePathConfig.h"
#include "services/tables/TableText.h"
#include "services/tables/TableTextMap.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace Quillborne::App::Testing {

// Plain table texts for the reads of one test; the setting is put back at the end.
class PlainTableTexts {
public:
    PlainTableTexts()
    {
        Framework::TableConfig::TablePathConfig::SetInstance(
            std::make_shared<Framework::TableConfig::TablePathConfig>("table_json_config", false));
    }
    ~PlainTableTexts() { Framework::TableConfig::TablePathConfig::SetInstance(nullptr); }
    PlainTableTexts(const PlainTableTexts&) = delete;
    PlainTableTexts& operator=(const PlainTableTexts&) = delete;
};

// A new category of class C reads `lines` as its table; it throws what the read throws.
template <typename C>
std::shared_ptr<C> ReadCategory(const std::string& lines)
{
    auto category = std::make_shared<C>();
    Framework::TableConfig::TableTextMap texts;
    texts.Add(category->ConfigTypeName(), lines);
    Framework::TableConfig::TableText::ReadingScope scope(&texts);
    category->BeginInit();
    category->EndInit();
    return category;
}

// A Key/Value table text: a row per pair, Id from 1, each text written as a JSON string.
inline std::string KeyValueRows(std::initializer_list<std::pair<std::string, std::string>> rows)
{
    std::string text;
    int id = 0;
    for (const auto& [key, value] : rows) text += nlohmann::json{{"Id", ++id}, {"Key", key}, {"Value", value}}.dump() + "\n";
    return text;
}

}  // namespace Quillborne::App::Testing
