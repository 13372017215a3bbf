// The interface of the data node tree module: values addressed by paths ("Player.Gold",
// "Player/Gold") from the root or from a given node.
#pragma once

#include "services/datanode/IDataNode.h"

#include <concepts>
#include <memory>
#include <string_view>

namespace Quillborne::Framework::DataNode {

// Every overload with a `node` walks from that node; an empty or gone one throws
// "Data node is invalid.". Without it the walk starts at the root.
class IDataNodeManager {
public:
    virtual ~IDataNodeManager() = default;

    virtual DataNodeHandle Root() const = 0;

    // A missing node throws "Data node is not exist, path '{0}', node '{1}'.".
    template <std::derived_from<Variable> T>
    std::shared_ptr<T> GetData(std::string_view path) const
    {
        return Detail::DataAs<T>(GetData(path));
    }
    virtual const std::shared_ptr<Variable>& GetData(std::string_view path) const = 0;
    template <std::derived_from<Variable> T>
    std::shared_ptr<T> GetData(std::string_view path, const DataNodeHandle& node) const
    {
        return Detail::DataAs<T>(GetData(path, node));
    }
    virtual const std::shared_ptr<Variable>& GetData(std::string_view path, const DataNodeHandle& node) const = 0;

    // Creates the missing nodes of the path.
    virtual void SetData(std::string_view path, std::shared_ptr<Variable> data) = 0;
    virtual void SetData(std::string_view path, std::shared_ptr<Variable> data, const DataNodeHandle& node) = 0;

    // No node when a piece of the path is missing; the start node for an empty path.
    virtual DataNodeHandle GetNode(std::string_view path) const = 0;
    virtual DataNodeHandle GetNode(std::string_view path, const DataNodeHandle& node) const = 0;
    virtual DataNodeHandle GetOrAddNode(std::string_view path) = 0;
    virtual DataNodeHandle GetOrAddNode(std::string_view path, const DataNodeHandle& node) = 0;

    // Removes the node at the path with its subtree; an empty path removes the start node
    // itself. The root is never removed; a missing node is ignored.
    virtual void RemoveNode(std::string_view path) = 0;
    virtual void RemoveNode(std::string_view path, const DataNodeHandle& node) = 0;

    // Drops the root's value and every node below it.
    virtual void Clear() = 0;
};

}  // namespace Quillborne::Framework::DataNode
