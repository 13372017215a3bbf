// Children, values, texts and pooling of data nodes.
#include "services/datanode/DataNode.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/reference/ReferencePool.h"
#include "kernel/utility/Text.h"

#include <algorithm>

namespace Quillborne::Framework::DataNode {

namespace Detail {

void ThrowDataType(const Variable& data, const std::type_info& wanted)
{
    // typeid on the reference gives the class of the object itself, not Variable, so the message
    // names what was really stored.
    throw QuillborneFrameworkException(Utility::Text::Format("Data type is invalid, expected '{0}' but got '{1}'.",
                                                             Engine::Reflect::FullNameOf(wanted),
                                                             Engine::Reflect::FullNameOf(typeid(data))));
}

}  // namespace Detail

using DataNode = DataNodeManager::DataNode;

const std::vector<DataNodeHandle> DataNode::EmptyArray;

DataNode::~DataNode()
{
    // Only free nodes are deleted (by the pool), whose handles already read as gone; this
    // keeps it so for any other way a node might end.
    if (m_Cell) m_Cell->node = nullptr;
}

DataNode* DataNode::Create(std::string_view name, DataNode* parent)
{
    // Checked before a node is acquired, so a bad name takes nothing from the pool. The new node
    // knows its parent, but the caller must still add it to the parent's child list.
    if (!IsValidName(name)) throw QuillborneFrameworkException("Name of data node is invalid.");
    DataNode* node = ReferencePool::Acquire<DataNode>();
    node->m_Name.assign(name);
    node->m_Parent = parent;
    return node;
}

bool DataNode::IsValidName(std::string_view name)
{
    // A name such as "a.b" could never be reached by a path, since the path would be split into
    // "a" and "b".
    return !name.empty() && std::none_of(name.begin(), name.end(), IsSeparator);
}

DataNodeHandle DataNode::Handle()
{
    // The cell is made on first use and then shared by every handle to this node, so emptying that
    // one cell ends them all.
    if (!m_Cell) m_Cell = std::make_shared<Detail::DataNodeCell>(Detail::DataNodeCell{this});
    return DataNodeHandle(m_Cell);
}

std::string DataNode::FullName() const
{
    std::vector<const DataNode*> line;
    std::size_t length = 0;
    for (const DataNode* node = this; node != nullptr; node = node->m_Parent) {
        line.push_back(node);
        // Counts one separator per node, one more than the joined name needs, so the string is
        // built without growing.
        length += node->m_Name.size() + 1;
    }
    std::string name;
    name.reserve(length);
    // The nodes were gathered from this one upwards, so they are joined in reverse to put the root
    // first.
    for (auto it = line.rbegin(); it != line.rend(); ++it) {
        if (it != line.rbegin()) name += '.';
        name += (*it)->m_Name;
    }
    return name;
}

DataNodeHandle DataNode::Parent() const { return m_Parent != nullptr ? m_Parent->Handle() : DataNodeHandle(); }

// The test for negative values matters to GetChild and RemoveChild, which cast the index to an
// unsigned type after it.
bool DataNode::HasChild(int index) const { return index >= 0 && index < ChildCount(); }

bool DataNode::HasChild(std::string_view name) const
{
    if (!IsValidName(name)) throw QuillborneFrameworkException("Name is invalid.");
    return FindChild(name) != nullptr;
}

DataNodeHandle DataNode::GetChild(int index) const
{
    return HasChild(index) ? m_Childs[static_cast<std::size_t>(index)]->Handle() : DataNodeHandle();
}

DataNodeHandle DataNode::GetChild(std::string_view name) const
{
    if (!IsValidName(name)) throw QuillborneFrameworkException("Name is invalid.");
    DataNode* child = FindChild(name);
    return child != nullptr ? child->Handle() : DataNodeHandle();
}

DataNodeHandle DataNode::GetOrAddChild(std::string_view name)
{
    if (!IsValidName(name)) throw QuillborneFrameworkException("Name is invalid.");
    return FindOrAddChild(name).Handle();
}

std::vector<DataNodeHandle> DataNode::GetAllChild() const
{
    if (m_Childs.empty()) return EmptyArray;
    std::vector<DataNodeHandle> children;
    GetAllChild(&children);
    return children;
}

void DataNode::GetAllChild(std::vector<DataNodeHandle>* results) const
{
    if (results == nullptr) throw QuillborneFrameworkException("Results is invalid.");
    results->clear();
    results->reserve(m_Childs.size());
    for (DataNode* child : m_Childs) results->push_back(child->Handle());
}

void DataNode::RemoveChild(int index)
{
    if (!HasChild(index)) return;
    DataNode* child = m_Childs[static_cast<std::size_t>(index)];
    // Unlinked before release, so the parent never lists a node that the pool may already have
    // handed out again.
    m_Childs.erase(m_Childs.begin() + index);
    ReleaseAll({child});
}

void DataNode::RemoveChild(std::string_view name)
{
    if (!IsValidName(name)) throw QuillborneFrameworkException("Name is invalid.");
    // The name may be a view of the child's own m_Name, as when the manager removes a node, so it
    // must not be read once the child is released.
    auto it = std::find_if(m_Childs.begin(), m_Childs.end(), [name](const DataNode* c) { return c->m_Name == name; });
    if (it == m_Childs.end()) return;
    DataNode* child = *it;
    m_Childs.erase(it);
    ReleaseAll({child});
}

std::string DataNode::ToString() const { return Utility::Text::Format("{0}: {1}", FullName(), ToDataString()); }

std::string DataNode::ToDataString() const
{
    if (m_Data == nullptr) return "<Null>";
    return Utility::Text::Format("[{0}] {1}", m_Data->TypeName(), m_Data->ToString());
}

void DataNode::Clear()
{
    if (m_Cell) {
        // Outstanding handles keep the cell alive and now read null. Dropping it afterwards makes
        // the node's next use start with a fresh cell, so old handles cannot come back to life.
        m_Cell->node = nullptr;
        m_Cell.reset();
    }
    // For a node released through ReleaseAll the child list is already empty here, so this does
    // not start a nested release.
    ClearNode();
    m_Name.clear();
    m_Parent = nullptr;
}

DataNode* DataNode::FindChild(std::string_view name) const
{
    // A linear search by exact, case-sensitive name that gives the first match. The name is not
    // validated; the public methods do that before calling.
    for (DataNode* child : m_Childs)
        if (child->m_Name == name) return child;
    return nullptr;
}

DataNode& DataNode::FindOrAddChild(std::string_view name)
{
    if (DataNode* child = FindChild(name)) return *child;
    m_Childs.reserve(m_Childs.size() + 1);  // so that the push below cannot throw and strand the node
    // Create checks the name again and may throw, but by then no node has been taken and the list
    // is unchanged.
    DataNode* child = Create(name, this);
    m_Childs.push_back(child);
    return *child;
}

void DataNode::ReleaseAll(std::vector<DataNode*> pending)
{
    while (!pending.empty()) {
        DataNode* node = pending.back();
        pending.pop_back();
        // Children move to the pending list, and the node's own list is emptied, before the node
        // is released; otherwise its reset would release them a second time. For a root with
        // children A and B, where A holds C, the order is root, B, A, C.
        pending.insert(pending.end(), node->m_Childs.begin(), node->m_Childs.end());
        node->m_Childs.clear();
        ReferencePool::Release(node);
    }
}

void DataNode::ClearNode()
{
    // Only the value and the children go. Name, parent and handles stay, so the node remains
    // usable in its place in the tree.
    m_Data.reset();
    ReleaseChildren();
}

void DataNode::ReleaseChildren()
{
    if (m_Childs.empty()) return;
    std::vector<DataNode*> children;
    // The swap leaves m_Childs empty before the first child is released, so the node never lists
    // children that are already back in the pool.
    children.swap(m_Childs);
    ReleaseAll(std::move(children));
}

}  // namespace Quillborne::Framework::DataNode
