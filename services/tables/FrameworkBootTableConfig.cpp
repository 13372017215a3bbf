// The registry's cached table getter, defined here so that the kernel never links against the
// services layer.
#include "kernel/module/FrameworkBoot.h"

#include "services/tables/ITableConfigManager.h"

namespace Quillborne::Framework {

TableConfig::ITableConfigManager* FrameworkBoot::TableConfig() { return Cached<TableConfig::ITableConfigManager>(); }

}  // namespace Quillborne::Framework
