// The app's door to the data node tree: typed values under dotted paths.
#pragma once

#include "app/component/ModuleComponent.h"
#include "services/datanode/IDataNodeManager.h"

#include <concepts>
#include <memory>
#include <string_view>
#include <utility>

namespace Quillborne::AppComponent {

// Typed calls are thin wrappers: they convert to or from the shared Variable form and then use the
// untyped overloads, which are the ones that reach the module. Without a module, reads give an
// empty pointer or a default handle and writes do nothing.
class DataNodeComponent final : public ModuleComponent<DataNodeComponent, Framework::DataNode::IDataNodeManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Data node manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;

    using DataNodeHandle = Framework::DataNode::DataNodeHandle;
    using Variable = Framework::Variable;

    DataNodeHandle Root()
    {
        return Forward(DataNodeHandle(), [](auto& nodes) { return nodes.Root(); });
    }

    template <std::derived_from<Variable> T>
    std::shared_ptr<T> GetData(std::string_view path)
    {
        // The untyped lookup runs first and DataAs then turns its result into a T pointer,
        // returned by value.
        return Framework::DataNode::Detail::DataAs<T>(GetData(path));
    }
    const std::shared_ptr<Variable>& GetData(std::string_view path)
    {
        // The result is a reference, so the fallback must outlive this call; NoData provides that
        // where a local empty pointer would dangle. Copy the pointer to keep the value alive
        // independently.
        if (auto* nodes = Module()) return nodes->GetData(path);
        return NoData();
    }
    template <std::derived_from<Variable> T>
    std::shared_ptr<T> GetData(std::string_view path, const DataNodeHandle& node)
    {
        return Framework::DataNode::Detail::DataAs<T>(GetData(path, node));
    }
    const std::shared_ptr<Variable>& GetData(std::string_view path, const DataNodeHandle& node)
    {
        if (auto* nodes = Module()) return nodes->GetData(path, node);
        return NoData();
    }

    // A value of the typed form: SetData<VarBool>("App.IsFirstTimeRunning", true).
    template <std::derived_from<Variable> T>
    void SetData(std::string_view path, T data)
    {
        // The new argument is a shared_ptr, which is not derived from Variable, so the constraint
        // rules this template out and the untyped overload is chosen. Without the constraint the
        // template would match better and call itself with ever deeper pointers.
        SetData(path, std::make_shared<T>(std::move(data)));
    }
    template <std::derived_from<Variable> T>
    void SetData(std::string_view path, T data, const DataNodeHandle& node)
    {
        SetData(path, std::make_shared<T>(std::move(data)), node);
    }
    // Any shared typed value converts to the untyped one.
    void SetData(std::string_view path, std::shared_ptr<Variable> data)
    {
        // The pointer is moved, not copied, so the module takes over this call's share of the
        // value.
        Forward([&](auto& nodes) { nodes.SetData(path, std::move(data)); });
    }
    void SetData(std::string_view path, std::shared_ptr<Variable> data, const DataNodeHandle& node)
    {
        Forward([&](auto& nodes) { nodes.SetData(path, std::move(data), node); });
    }

    DataNodeHandle GetNode(std::string_view path)
    {
        return Forward(DataNodeHandle(), [&](auto& nodes) { return nodes.GetNode(path); });
    }
    DataNodeHandle GetNode(std::string_view path, const DataNodeHandle& node)
    {
        return Forward(DataNodeHandle(), [&](auto& nodes) { return nodes.GetNode(path, node); });
    }
    DataNodeHandle GetOrAddNode(std::string_view path)
    {
        // Even this adding form returns a default handle when there is no module, so a caller
        // cannot assume that a node now exists.
        return Forward(DataNodeHandle(), [&](auto& nodes) { return nodes.GetOrAddNode(path); });
    }
    DataNodeHandle GetOrAddNode(std::string_view path, const DataNodeHandle& node)
    {
        return Forward(DataNodeHandle(), [&](auto& nodes) { return nodes.GetOrAddNode(path, node); });
    }
    void RemoveNode(std::string_view path)
    {
        Forward([&](auto& nodes) { nodes.RemoveNode(path); });
    }
    void RemoveNode(std::string_view path, const DataNodeHandle& node)
    {
        // The path goes to the module together with its starting node; neither is checked here.
        Forward([&](auto& nodes) { nodes.RemoveNode(path, node); });
    }
    void Clear()
    {
        Forward([](auto& nodes) { nodes.Clear(); });
    }

private:
    static const std::shared_ptr<Variable>& NoData();
};

}  // namespace Quillborne::AppComponent
