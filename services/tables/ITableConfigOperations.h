// What the table loader and the table module both offer: the stages of a load and the lookups
// of rows by row type. The module forwards each to its helper, so both share this one list.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "services/tables/ATableConfigCategory.h"

#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Quillborne::Framework::TableConfig {

namespace Detail {
std::size_t NextTableTypeSlot();
}  // namespace Detail

// A dense number per row type, so that typed lookups index a cache instead of hashing a type.
template <typename T>
std::size_t TableTypeSlot()
{
    static const std::size_t slot = Detail::NextTableTypeSlot();
    return slot;
}

class ITableConfigOperations {
public:
    virtual ~ITableConfigOperations() = default;

    virtual void InitLoad() = 0;
    virtual void SingleLoad(TableType tableType) = 0;
    virtual void PreRead() = 0;
    virtual void OnTablePreReadFinish() = 0;
    virtual void DelayRead() = 0;
    virtual void DelayRead(int miliSeconds) = 0;
    virtual void OnTableDelayReadFinish() = 0;
    virtual void LanguageTableRead(const std::string& tableName) = 0;
    virtual void OnLanguageTableReadFinish() = 0;
    virtual void LanguageRelatedRead() = 0;
    virtual void LanguageRelatedRead(int miliSeconds) = 0;
    virtual void OnLanguageRelatedReadFinish() = 0;
    virtual void FinishLoad() = 0;

    // The untyped lookups. Get, GetOne and GetAll of a row type without a category throw
    // "ConfigComponent not found key: " + its full name; TryGet and GetCategory give none.
    virtual RowPtr GetOne(TableType type) const = 0;
    virtual RowPtr Get(TableType type, int id) const = 0;
    virtual RowPtr TryGet(TableType type, int id) const = 0;
    virtual std::vector<RowPtr> GetAll(TableType type) const = 0;
    virtual ATableConfigCategory<>* GetCategory(TableType type) const = 0;

    virtual bool IsTableReadFinish() const = 0;
    virtual bool IsTablePreReadFinish() const = 0;

    // ---- Typed lookups, with the same outcomes ----
    template <typename T>
    ATableConfigCategory<T>* GetCategory() const
    {
        const std::size_t slot = TableTypeSlot<T>();
        if (void* cached = CachedCategory(slot)) return static_cast<ATableConfigCategory<T>*>(cached);
        auto* typed = dynamic_cast<ATableConfigCategory<T>*>(GetCategory(typeid(T)));
        if (typed != nullptr) CacheCategory(slot, typed);
        return typed;
    }
    template <typename T>
    std::shared_ptr<const T> Get(int id) const
    {
        return Required<T>()->TryGetRow(id);
    }
    template <typename T>
    std::shared_ptr<const T> TryGet(int id) const
    {
        auto* category = GetCategory<T>();
        return category == nullptr ? nullptr : category->TryGetRow(id);
    }
    template <typename T>
    std::shared_ptr<const T> GetOne() const
    {
        const auto& rows = Required<T>()->Rows();
        return rows.empty() ? nullptr : rows.front();
    }
    template <typename T>
    std::vector<std::shared_ptr<const T>> GetAll() const
    {
        return Required<T>()->Rows();
    }

    // The typed category cached under a slot (the exact ATableConfigCategory<T> pointer), or
    // null; the loader empties its cache whenever the categories change, and the module reaches
    // its helper's (so these are public, though only the typed lookups need them).
    virtual void* CachedCategory(std::size_t slot) const = 0;
    virtual void CacheCategory(std::size_t slot, void* category) const = 0;

protected:
    [[noreturn]] static void ThrowNotFound(const std::string& fullName)
    {
        throw QuillborneFrameworkException("ConfigComponent not found key: " + fullName);
    }

private:
    template <typename T>
    ATableConfigCategory<T>* Required() const
    {
        auto* category = GetCategory<T>();
        if (category == nullptr) ThrowNotFound(Engine::Reflect::FullName<T>());
        return category;
    }
};

}  // namespace Quillborne::Framework::TableConfig
