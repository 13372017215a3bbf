// The data node tree module: owns the root of an in-memory tree of named, typed values.
// Nothing of the tree is saved.
#pragma once

#include "kernel/module/QuillborneFrameworkModule.h"
#include "services/datanode/IDataNodeManager.h"

#include <array>
#include <string_view>
#include <vector>

namespace Quillborne::Framework::DataNode {

class DataNodeManager final : public QuillborneFrameworkModule, public IDataNodeManager {
public:
    class DataNode;

    static constexpr std::string_view RootName = "<Root>";
    static const std::vector<std::string_view> EmptyStringArray;
    static constexpr std::array<std::string_view, 3> PathSplitSeparator{".", "/", "\\"};

    DataNodeManager();
    ~DataNodeManager() override;
    DataNodeManager(const DataNodeManager&) = delete;
    DataNodeManager& operator=(const DataNodeManager&) = delete;

    int Priority() const override { return 50; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Gives the whole tree back to the pool; the module is unusable afterwards.
    void Shutdown() override;

    // The pieces of a path, separators and empty pieces dropped: "/a//b." gives "a", "b".
    static std::vector<std::string_view> GetSplitPath(std::string_view path);

    using IDataNodeManager::GetData;

    DataNodeHandle Root() const override;
    const std::shared_ptr<Variable>& GetData(std::string_view path) const override;
    const std::shared_ptr<Variable>& GetData(std::string_view path, const DataNodeHandle& node) const override;
    void SetData(std::string_view path, std::shared_ptr<Variable> data) override;
    void SetData(std::string_view path, std::shared_ptr<Variable> data, const DataNodeHandle& node) override;
    DataNodeHandle GetNode(std::string_view path) const override;
    DataNodeHandle GetNode(std::string_view path, const DataNodeHandle& node) const override;
    DataNodeHandle GetOrAddNode(std::string_view path) override;
    DataNodeHandle GetOrAddNode(std::string_view path, const DataNodeHandle& node) override;
    void RemoveNode(std::string_view path) override;
    void RemoveNode(std::string_view path, const DataNodeHandle& node) override;
    void Clear() override;

private:
    static constexpr bool IsSeparator(char c)
    {
        for (std::string_view separator : PathSplitSeparator)
            if (separator[0] == c) return true;
        return false;
    }

    DataNode& RootNode() const;
    static DataNode& StartNode(const DataNodeHandle& node);
    static DataNode* Find(DataNode& start, std::string_view path);
    static DataNode& FindOrAdd(DataNode& start, std::string_view path);
    [[noreturn]] static void ThrowNotExist(std::string_view path, const DataNode* start);
    static void Remove(DataNode& start, std::string_view path);

    DataNode* m_Root = nullptr;  // pooled: handed back to the pool, never deleted here
};

}  // namespace Quillborne::Framework::DataNode
