// The player's rows of the sample tables (data/tables/), read the way the application reads
// its own: row types with their fields and one category each, found by the table loader. The
// guide table's row and category are the framework's (ui/guide/GuideTableConfig.h).
#pragma once

#include "services/records/AttributeLibrary.h"
#include "services/tables/ATableConfigCategory.h"

#include <string>

namespace Quillborne::Player {

class ConstTableConfig final : public Framework::TableConfig::TableConfigRow {
public:
    std::string Key;
    std::string Value;
    static constexpr auto JsonFields =
        Framework::Json::Fields(TableConfigRow::JsonFields, Framework::Json::Field("Key", &ConstTableConfig::Key),
                                Framework::Json::Field("Value", &ConstTableConfig::Value));
};

class ConstTableConfigCategory final : public Framework::TableConfig::ATableConfigCategory<ConstTableConfig> {};

// The categories above, for the attribute registry.
const Framework::AttributeLibrary& PlayerTableCategories();

}  // namespace Quillborne::Player
