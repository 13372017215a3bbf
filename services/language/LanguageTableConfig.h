// A row of the language table: one text of one language under its key.
#pragma once

#include "services/tables/ITableConfig.h"

#include <string>

namespace Quillborne::Framework::TableConfig {

class LanguageTableConfig final : public TableConfigRow {
public:
    std::string Key;
    std::string Value;

    static constexpr auto JsonFields = Json::Fields(TableConfigRow::JsonFields, Json::Field("Key", &LanguageTableConfig::Key),
                                                    Json::Field("Value", &LanguageTableConfig::Value));
};

}  // namespace Quillborne::Framework::TableConfig
