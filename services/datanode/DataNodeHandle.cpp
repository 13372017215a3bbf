// The checked access of data node handles.
#include "services/datanode/DataNodeHandle.h"

#include "kernel/base/QuillborneFrameworkException.h"

namespace Quillborne::Framework::DataNode {

IDataNode* DataNodeHandle::operator->() const
{
    IDataNode* node = Get();
    if (node == nullptr) throw QuillborneFrameworkException("Data node is invalid.");
    return node;
}

}  // namespace Quillborne::Framework::DataNode
