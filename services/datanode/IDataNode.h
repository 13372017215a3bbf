// The interface of a node of the data node tree: a name, an optional shared value and an
// ordered list of children.
#pragma once

#include "kernel/variable/Variable.h"
#include "services/datanode/DataNodeHandle.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework::DataNode {

namespace Detail {

[[noreturn]] void ThrowDataType(const Variable& data, const std::type_info& wanted);

// Null stays null; a value of another class throws QuillborneFrameworkException.
template <std::derived_from<Variable> T>
std::shared_ptr<T> DataAs(const std::shared_ptr<Variable>& data)
{
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(data);
    if (typed == nullptr && data != nullptr) ThrowDataType(*data, typeid(T));
    return typed;
}

}  // namespace Detail

class IDataNode {
public:
    virtual ~IDataNode() = default;

    virtual const std::string& Name() const = 0;
    // "<Root>.Player.Gold".
    virtual std::string FullName() const = 0;
    // No node for the root.
    virtual DataNodeHandle Parent() const = 0;
    virtual int ChildCount() const = 0;

    // The held value as T: null when there is none, another class throws.
    template <std::derived_from<Variable> T>
    std::shared_ptr<T> GetData() const
    {
        return Detail::DataAs<T>(GetData());
    }
    // The very variable that was set, so a caller may change it in place.
    virtual const std::shared_ptr<Variable>& GetData() const = 0;
    // Null drops the held value.
    virtual void SetData(std::shared_ptr<Variable> data) = 0;

    virtual bool HasChild(int index) const = 0;
    // An invalid name throws "Name is invalid.".
    virtual bool HasChild(std::string_view name) const = 0;
    // No node when out of range.
    virtual DataNodeHandle GetChild(int index) const = 0;
    // The first child of exactly that name, or no node; an invalid name throws "Name is invalid.".
    virtual DataNodeHandle GetChild(std::string_view name) const = 0;
    virtual DataNodeHandle GetOrAddChild(std::string_view name) = 0;
    virtual std::vector<DataNodeHandle> GetAllChild() const = 0;
    // Replaces the contents of `results`; null throws "Results is invalid.".
    virtual void GetAllChild(std::vector<DataNodeHandle>* results) const = 0;
    // Removed children go back to the pool with their subtrees; a missing one is ignored.
    virtual void RemoveChild(int index) = 0;
    // An invalid name throws "Name is invalid.".
    virtual void RemoveChild(std::string_view name) = 0;

    // Drops the value and every child; the node itself stays.
    void Clear() { ClearNode(); }

    // "{FullName}: {ToDataString()}".
    virtual std::string ToString() const = 0;
    // "<Null>" without a value, else "[{type name}] {value text}".
    virtual std::string ToDataString() const = 0;

protected:
    // Behind Clear() because the pooled node also has the pool's Clear(), which does more.
    virtual void ClearNode() = 0;
};

}  // namespace Quillborne::Framework::DataNode
