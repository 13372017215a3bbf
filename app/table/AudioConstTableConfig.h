// One row of the audio constant table: Key names an AudioConstType member, Value the sound's
// file name. A text field is absent (nullopt) when the row's JSON lacks the member.
#pragma once

#include "services/tables/ITableConfig.h"

#include <optional>
#include <string>

namespace Quillborne::App {

class AudioConstTableConfig final : public Framework::TableConfig::TableConfigRow {
public:
    std::optional<std::string> Key;
    std::optional<std::string> Value;

    // Value, the empty text when the row has none.
    const std::string& StringVal() const;

    static constexpr auto JsonFields = Framework::Json::Fields(TableConfigRow::JsonFields,
                                                               Framework::Json::Field("Key", &AudioConstTableConfig::Key),
                                                               Framework::Json::Field("Value", &AudioConstTableConfig::Value));
};

}  // namespace Quillborne::App
