// One level of the level table: the level number and its target score.
#pragma once

#include "services/tables/ITableConfig.h"

namespace Quillborne::App {

class LevelTableConfig final : public Framework::TableConfig::TableConfigRow {
public:
    int LevelId = 0;
    int Target = 0;

    static constexpr auto JsonFields = Framework::Json::Fields(
        TableConfigRow::JsonFields,
        Framework::Json::Field("LevelId", &LevelTableConfig::LevelId),
        Framework::Json::Field("Target", &LevelTableConfig::Target));
};

}  // namespace Quillborne::App
