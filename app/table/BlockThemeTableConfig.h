// One block theme.
#pragma once

#include "services/tables/ITableConfig.h"

namespace Quillborne::App {

class BlockThemeTableConfig final : public Framework::TableConfig::TableConfigRow {
public:
    // A field apart from the row's Id, by which the category's map finds rows; nothing here makes
    // the two equal.
    int ThemeID = 0;

    static constexpr auto JsonFields = Framework::Json::Fields(
        TableConfigRow::JsonFields,
        Framework::Json::Field("ThemeID", &BlockThemeTableConfig::ThemeID));
};

}  // namespace Quillborne::App
