// The block theme table: rows through the loader's map by Id.
#pragma once

#include "app/table/BlockThemeTableConfig.h"
#include "services/tables/ATableConfigCategory.h"

namespace Quillborne::App {

class BlockThemeTableConfigCategory final : public Framework::TableConfig::ATableConfigCategory<BlockThemeTableConfig> {};

}  // namespace Quillborne::App
