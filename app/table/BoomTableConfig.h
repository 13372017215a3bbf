// One boom effect asset.
// A text field is absent (nullopt) when the row's JSON lacks the member.
#pragma once

#include "services/tables/ITableConfig.h"

#include <optional>
#include <string>

namespace Quillborne::App {

class BoomTableConfig final : public Framework::TableConfig::TableConfigRow {
public:
    std::optional<std::string> AssetsName;
    std::optional<std::string> FolderName;

    static constexpr auto JsonFields = Framework::Json::Fields(
        TableConfigRow::JsonFields,
        Framework::Json::Field("AssetsName", &BoomTableConfig::AssetsName),
        Framework::Json::Field("FolderName", &BoomTableConfig::FolderName));
};

}  // namespace Quillborne::App
