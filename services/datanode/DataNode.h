// A node of the data node tree. Nodes come from the reference pool and go back to it when
// removed, together with their subtrees; outside code reaches them only through handles.
#pragma once

#include "kernel/reference/IReference.h"
#include "services/datanode/DataNodeManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework {
class ReferencePool;
}

namespace Quillborne::Framework::DataNode {

class DataNodeManager::DataNode final : public IDataNode, public IReference {
public:
    // Handed out for nodes without children.
    static const std::vector<DataNodeHandle> EmptyArray;

    ~DataNode() override;
    DataNode(const DataNode&) = delete;
    DataNode& operator=(const DataNode&) = delete;

    // A name is non-empty and holds no path separator.
    static bool IsValidName(std::string_view name);

    using IDataNode::GetData;

    const std::string& Name() const override { return m_Name; }
    std::string FullName() const override;
    DataNodeHandle Parent() const override;
    int ChildCount() const override { return static_cast<int>(m_Childs.size()); }
    const std::shared_ptr<Variable>& GetData() const override { return m_Data; }
    void SetData(std::shared_ptr<Variable> data) override { m_Data = std::move(data); }
    bool HasChild(int index) const override;
    bool HasChild(std::string_view name) const override;
    DataNodeHandle GetChild(int index) const override;
    DataNodeHandle GetChild(std::string_view name) const override;
    DataNodeHandle GetOrAddChild(std::string_view name) override;
    std::vector<DataNodeHandle> GetAllChild() const override;
    void GetAllChild(std::vector<DataNodeHandle>* results) const override;
    void RemoveChild(int index) override;
    void RemoveChild(std::string_view name) override;
    std::string ToString() const override;
    std::string ToDataString() const override;

protected:
    void ClearNode() override;

private:
    friend class Quillborne::Framework::ReferencePool;
    friend class DataNodeManager;
    DataNode() = default;

    // A node from the pool; an invalid name throws "Name of data node is invalid.".
    static DataNode* Create(std::string_view name, DataNode* parent);
    // A handle that goes stale when this node is released.
    DataNodeHandle Handle();

    // Tree walks of the manager, without name checks (path pieces are always valid).
    DataNode* FindChild(std::string_view name) const;
    DataNode& FindOrAddChild(std::string_view name);
    DataNode* ParentNode() const { return m_Parent; }

    // Gives nodes back to the pool, subtrees included, without recursing: a tree may be deep.
    static void ReleaseAll(std::vector<DataNode*> pending);

    // The pool's reset: also forgets name and parent and ends every handle. Private, so that
    // a node's own Clear() (through IDataNode) cannot be mistaken for it.
    void Clear() override;

    void ReleaseChildren();

    std::string m_Name;
    std::shared_ptr<Variable> m_Data;
    DataNode* m_Parent = nullptr;
    std::vector<DataNode*> m_Childs;
    std::shared_ptr<Detail::DataNodeCell> m_Cell;  // made with the first handle
};

}  // namespace Quillborne::Framework::DataNode
