// One block of the game board: its asset, its boom effect and its theme.
// A text field is absent (nullopt) when the row's JSON lacks the member.
#pragma once

#include "services/tables/ITableConfig.h"

#include <optional>
#include <string>

namespace Quillborne::App {

class BlockTableConfig final : public Framework::TableConfig::TableConfigRow {
public:
    std::optional<std::string> BlockAssetsName;
    std::optional<std::string> BlockFolderName;
    int BoomId = 0;
    int BlockTheme = 0;

    static constexpr auto JsonFields = Framework::Json::Fields(
        TableConfigRow::JsonFields,
        Framework::Json::Field("BlockAssetsName", &BlockTableConfig::BlockAssetsName),
        Framework::Json::Field("BlockFolderName", &BlockTableConfig::BlockFolderName),
        Framework::Json::Field("BoomId", &BlockTableConfig::BoomId),
        Framework::Json::Field("BlockTheme", &BlockTableConfig::BlockTheme));
};

}  // namespace Quillborne::App
