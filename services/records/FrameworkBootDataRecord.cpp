// The registry's cached settings-module getter, defined here so that the kernel never links
// against the services layer.
#include "kernel/module/FrameworkBoot.h"

#include "services/records/IDataRecordManager.h"

namespace Quillborne::Framework {

IDataRecordManager* FrameworkBoot::DataRecord() { return Cached<IDataRecordManager>(); }

}  // namespace Quillborne::Framework
