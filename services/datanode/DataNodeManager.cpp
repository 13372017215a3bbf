// Path walks of the data node tree. Paths are split in place (string_view pieces) and child
// names compared without building strings, so reading a value allocates nothing.
#include "services/datanode/DataNodeManager.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/utility/Text.h"
#include "services/datanode/DataNode.h"

namespace Quillborne::Framework::DataNode {

const std::vector<std::string_view> DataNodeManager::EmptyStringArray;

namespace {

// Calls step(piece) for every non-empty piece while it returns true.
template <typename Step, typename IsSeparator>
void ForEachPiece(std::string_view path, IsSeparator isSeparator, Step step)
{
    // Traced for "/a//b.": the scan skips to 1 and passes on "a", goes on from 2, skips to 4 and
    // passes on "b", then skips the final dot and stops at 6.
    std::size_t at = 0;
    const std::size_t size = path.size();
    while (at < size) {
        while (at < size && isSeparator(path[at])) ++at;
        // Only separators were left, so the walk ends without reporting an empty piece.
        if (at == size) return;
        std::size_t end = at + 1;
        while (end < size && !isSeparator(path[end])) ++end;
        // Each piece is a view into the path, valid only as long as the caller's characters are.
        if (!step(path.substr(at, end - at))) return;
        at = end;
    }
}

}  // namespace

// RootName holds no separator, so Create accepts it. The null parent marks the top of the tree:
// FullName stops there and Remove leaves such a node alone.
DataNodeManager::DataNodeManager() : m_Root(DataNode::Create(RootName, nullptr)) {}

DataNodeManager::~DataNodeManager()
{
    // A manager never shut down (made outside the framework) still gives its tree back.
    if (m_Root != nullptr) DataNode::ReleaseAll({m_Root});
}

void DataNodeManager::Update(float, float) {}

void DataNodeManager::Shutdown()
{
    if (m_Root == nullptr) return;
    DataNode* root = m_Root;
    // Cleared before the release, so neither a second Shutdown nor the destructor gives the same
    // tree back twice.
    m_Root = nullptr;
    DataNode::ReleaseAll({root});
}

std::vector<std::string_view> DataNodeManager::GetSplitPath(std::string_view path)
{
    if (path.empty()) return EmptyStringArray;
    std::vector<std::string_view> pieces;
    ForEachPiece(path, IsSeparator, [&pieces](std::string_view piece) {
        pieces.push_back(piece);
        // Returning true keeps the walk going until every piece is collected.
        return true;
    });
    return pieces;
}

// After Shutdown this gives an empty handle, whereas the path methods that start at the root throw
// through RootNode.
DataNodeHandle DataNodeManager::Root() const { return m_Root != nullptr ? m_Root->Handle() : DataNodeHandle(); }

const std::shared_ptr<Variable>& DataNodeManager::GetData(std::string_view path) const
{
    DataNode* found = Find(RootNode(), path);
    // Only a missing node throws; a node that exists without a value returns a null pointer.
    if (found == nullptr) ThrowNotExist(path, nullptr);
    // This is a reference to the node's own field, so a later SetData on that node shows through
    // it. Copy the pointer to keep the present value.
    return found->GetData();
}

const std::shared_ptr<Variable>& DataNodeManager::GetData(std::string_view path, const DataNodeHandle& node) const
{
    DataNode& start = StartNode(node);
    DataNode* found = Find(start, path);
    // The start node is passed along so that the message can name where the relative path began.
    if (found == nullptr) ThrowNotExist(path, &start);
    return found->GetData();
}

void DataNodeManager::SetData(std::string_view path, std::shared_ptr<Variable> data)
{
    // Missing nodes on the way are created without a value: "Player.Gold" on an empty tree adds
    // both and sets only Gold. A path without pieces sets the root's own value.
    FindOrAdd(RootNode(), path).SetData(std::move(data));
}

void DataNodeManager::SetData(std::string_view path, std::shared_ptr<Variable> data, const DataNodeHandle& node)
{
    FindOrAdd(StartNode(node), path).SetData(std::move(data));
}

DataNodeHandle DataNodeManager::GetNode(std::string_view path) const
{
    DataNode* found = Find(RootNode(), path);
    // Unlike GetData, a missing path is an ordinary answer here and gives an empty handle.
    return found != nullptr ? found->Handle() : DataNodeHandle();
}

DataNodeHandle DataNodeManager::GetNode(std::string_view path, const DataNodeHandle& node) const
{
    DataNode* found = Find(StartNode(node), path);
    return found != nullptr ? found->Handle() : DataNodeHandle();
}

DataNodeHandle DataNodeManager::GetOrAddNode(std::string_view path) { return FindOrAdd(RootNode(), path).Handle(); }

DataNodeHandle DataNodeManager::GetOrAddNode(std::string_view path, const DataNodeHandle& node)
{
    return FindOrAdd(StartNode(node), path).Handle();
}

void DataNodeManager::RemoveNode(std::string_view path) { Remove(RootNode(), path); }

void DataNodeManager::RemoveNode(std::string_view path, const DataNodeHandle& node) { Remove(StartNode(node), path); }

// The cast picks IDataNode's Clear, which keeps the root's name and handles. Called on the
// DataNode itself, Clear would be the pool's reset, which wipes both.
void DataNodeManager::Clear() { static_cast<IDataNode&>(RootNode()).Clear(); }

DataNodeManager::DataNode& DataNodeManager::RootNode() const
{
    // Reached once Shutdown has given the tree back.
    if (m_Root == nullptr) throw QuillborneFrameworkException("Data node is invalid.");
    return *m_Root;
}

DataNodeManager::DataNode& DataNodeManager::StartNode(const DataNodeHandle& node)
{
    // Cells are made only by DataNode, so any live handle holds one of ours.
    auto* start = dynamic_cast<DataNode*>(node.Get());
    // The cast of a null pointer is null, so this one test covers both an empty handle and one
    // whose node was removed.
    if (start == nullptr) throw QuillborneFrameworkException("Data node is invalid.");
    return *start;
}

DataNodeManager::DataNode* DataNodeManager::Find(DataNode& start, std::string_view path)
{
    // With no pieces in the path the walk never moves, and the start node itself is the result.
    DataNode* node = &start;
    ForEachPiece(path, IsSeparator, [&node](std::string_view piece) {
        node = node->FindChild(piece);
        // Stops at the first missing piece, which also keeps the next step from calling FindChild
        // on null.
        return node != nullptr;
    });
    return node;
}

DataNodeManager::DataNode& DataNodeManager::FindOrAdd(DataNode& start, std::string_view path)
{
    DataNode* node = &start;
    ForEachPiece(path, IsSeparator, [&node](std::string_view piece) {
        // Existing nodes are reused and only the missing tail is added, so repeating a path gives
        // the same node.
        node = &node->FindOrAddChild(piece);
        return true;
    });
    return *node;
}

void DataNodeManager::ThrowNotExist(std::string_view path, const DataNode* start)
{
    // Walks from the root pass null, which leaves the node name in the message blank.
    const std::string startName = start != nullptr ? start->FullName() : std::string();
    throw QuillborneFrameworkException(
        Utility::Text::Format("Data node is not exist, path '{0}', node '{1}'.", path, startName));
}

void DataNodeManager::Remove(DataNode& start, std::string_view path)
{
    // Find is used rather than FindOrAdd, so removing an unknown path creates nothing and simply
    // returns.
    DataNode* node = Find(start, path);
    if (node == nullptr) return;
    // The root has no parent and is never removed.
    if (DataNode* parent = node->ParentNode()) parent->RemoveChild(std::string_view(node->Name()));
}

}  // namespace Quillborne::Framework::DataNode
