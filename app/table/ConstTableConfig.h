// One row of the constant table: Key names a ConstType member, Value is the text, and Reset
// derives IntVal and FloatVal from it. A text field is absent (nullopt) when the row's JSON
// lacks the member.
#pragma once

#include "services/tables/ITableConfig.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::App {

class ConstTableConfig final : public Framework::TableConfig::TableConfigRow {
public:
    std::optional<std::string> Key;
    std::optional<std::string> Value;
    int IntVal = 0;
    float FloatVal = 0;

    // Value, the empty text when the row has none.
    const std::string& StringVal() const;

    // Recomputes IntVal and FloatVal from Value, whatever the JSON held for them.
    void Reset() override;

    // Value as a whole decimal integer ("12", "-3"), whatever the process's locale; 0 when it
    // is not one ("2.5", "abc", "") or does not fit in 32 bits.
    static int String2Int(std::string_view value);
    // Value as a decimal number ("2.5", "12", "-1e3"), whatever the process's locale; 0 when it
    // is not one or lies beyond the float range.
    static float String2Float(std::string_view value);

    static constexpr auto JsonFields = Framework::Json::Fields(
        TableConfigRow::JsonFields, Framework::Json::Field("Key", &ConstTableConfig::Key),
        Framework::Json::Field("Value", &ConstTableConfig::Value), Framework::Json::Field("IntVal", &ConstTableConfig::IntVal),
        Framework::Json::Field("FloatVal", &ConstTableConfig::FloatVal));
};

}  // namespace Quillborne::App
