// The boom effect table: rows through the loader's map by Id.
#pragma once

#include "app/table/BoomTableConfig.h"
#include "services/tables/ATableConfigCategory.h"

namespace Quillborne::App {

class BoomTableConfigCategory final : public Framework::TableConfig::ATableConfigCategory<BoomTableConfig> {};

}  // namespace Quillborne::App
