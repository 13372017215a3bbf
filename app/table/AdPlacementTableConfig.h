// One advertising placement: Id is the number of an ad slot; AndroidId the placement id used
// on Android (iOSId is kept for the data, read by no code here).
// A text field is absent (nullopt) when the row's JSON lacks the member.
#pragma once

#include "services/tables/ITableConfig.h"

#include <optional>
#include <string>

namespace Quillborne::App {

class AdPlacementTableConfig final : public Framework::TableConfig::TableConfigRow {
public:
    std::optional<std::string> EnumName;
    std::optional<std::string> AndroidId;
    std::optional<std::string> iOSId;

    static constexpr auto JsonFields = Framework::Json::Fields(
        TableConfigRow::JsonFields,
        Framework::Json::Field("EnumName", &AdPlacementTableConfig::EnumName),
        Framework::Json::Field("AndroidId", &AdPlacementTableConfig::AndroidId),
        Framework::Json::Field("iOSId", &AdPlacementTableConfig::iOSId));
};

}  // namespace Quillborne::App
