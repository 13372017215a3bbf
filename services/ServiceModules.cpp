// The registration of every module of the services layer.
#include "services/ServiceModules.h"

#include "kernel/module/FrameworkBoot.h"
#include "services/datanode/DataNodeManager.h"

namespace Quillborne::Framework {

void RegisterServiceModules() { FrameworkBoot::RegisterModuleType<DataNode::DataNodeManager>(); }

}  // namespace Quillborne::Framework
