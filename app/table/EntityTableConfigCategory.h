// The entity table: rows through the loader's map by Id.
#pragma once

#include "app/table/EntityTableConfig.h"
#include "services/tables/ATableConfigCategory.h"

namespace Quillborne::App {

class EntityTableConfigCategory final : public Framework::TableConfig::ATableConfigCategory<EntityTableConfig> {};

}  // namespace Quillborne::App
