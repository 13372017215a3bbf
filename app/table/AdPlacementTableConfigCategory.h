// The ad placement table: rows by slot number, through the loader's map by Id.
#pragma once

#include "app/table/AdPlacementTableConfig.h"
#include "services/tables/ATableConfigCategory.h"

namespace Quillborne::App {

class AdPlacementTableConfigCategory final : public Framework::TableConfig::ATableConfigCategory<AdPlacementTableConfig> {};

}  // namespace Quillborne::App
