// A weak handle to a data node. Nodes are pooled and reused, so a handle never points at a
// node directly: it shares a small cell with the node, which the node empties when it is
// released. A handle to a removed node therefore reads as gone, never as the node that
// reused its memory.
#pragma once

#include <memory>

namespace Quillborne::Framework::DataNode {

class IDataNode;

namespace Detail {

// Lives as long as any handle does; `node` is null once the node went back to the pool.
struct DataNodeCell {
    IDataNode* node = nullptr;
};

}  // namespace Detail

class DataNodeHandle {
public:
    // No node.
    DataNodeHandle() = default;
    explicit DataNodeHandle(std::shared_ptr<const Detail::DataNodeCell> cell) : m_Cell(std::move(cell)) {}

    // False for no node and for a node that has been removed since.
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }

    // The node, or null when there is none or it is gone.
    IDataNode* Get() const { return m_Cell ? m_Cell->node : nullptr; }

    // The node; no node or a gone one throws QuillborneFrameworkException "Data node is invalid.".
    IDataNode* operator->() const;
    IDataNode& operator*() const { return *operator->(); }

    // Same node; every gone handle equals the empty one.
    friend bool operator==(const DataNodeHandle& a, const DataNodeHandle& b) { return a.Get() == b.Get(); }

private:
    std::shared_ptr<const Detail::DataNodeCell> m_Cell;
};

}  // namespace Quillborne::Framework::DataNode
