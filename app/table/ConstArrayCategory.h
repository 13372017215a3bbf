// What the constant table and the audio constant table share: a map of rows by Key, filled
// when the table's read ends, and an array of rows indexed by an enum, so that a lookup is one
// bounds check and one array read with no hashing. Derived names the log text of an index
// outside the array (Derived::MissingKeyFormat, "{0}" the index).
#pragma once

#include "app/table/EnumNames.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"
#include "services/tables/ATableConfigCategory.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quillborne::App {

template <typename Row, typename Derived>
class ConstArrayCategory : public Framework::TableConfig::ATableConfigCategory<Row> {
public:
    using RowRef = std::shared_ptr<const Row>;

    // Rows by Key; a row whose Key no enum member names is found only here.
    const std::unordered_map<std::string, RowRef>& DataCache() const { return m_DataCache; }

    // Builds the array of the enum whose member names are `names` (value order, dense from 0):
    // entry i is the row whose Key is names[i], null when the table has none. Replaces any
    // array built before.
    void InitArrays(std::span<const std::string_view> names)
    {
        std::vector<RowRef> array(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            if (auto it = m_DataCache.find(std::string(names[i])); it != m_DataCache.end()) array[i] = it->second;
        newDict = std::move(array);
    }
    template <typename E>
    void InitArrays()
    {
        InitArrays(EnumNameSpan<E>());
    }

    // The entry at `index`: null when the table has no row of that key; outside the array
    // (or before any array was built) it logs "Can't find key {0} ..." and gives null.
    static const Row* GetData(int index)
    {
        if (static_cast<std::size_t>(static_cast<unsigned>(index)) < newDict.size()) return newDict[static_cast<std::size_t>(index)].get();
        Framework::Log::Error(Derived::MissingKeyFormat, index);
        return nullptr;
    }
    // The number of entries of the array; 0 before one is built.
    static std::size_t ArrayLength() { return newDict.size(); }

    // A new read drops the array of the old rows: until it is built again every lookup logs
    // and gives its default, never a row of the table as it was.
    void BeginInit() override
    {
        newDict.clear();
        m_DataCache.clear();
        Framework::TableConfig::ATableConfigCategory<Row>::BeginInit();
    }

    // Fills the map by Key. A duplicate Key ends the table's read as a duplicate id does; a
    // row without a Key is logged and left out of the map.
    void EndInit() override
    {
        std::unordered_map<std::string, RowRef> cache;
        for (const RowRef& row : this->Rows()) {
            if (!row->Key) {
                Framework::Log::Error(Framework::Utility::Text::Format("{0}: the row of id {1} has no Key; only its id finds it.",
                                                                       this->ConfigTypeName(), row->Id()));
                continue;
            }
            if (!cache.emplace(*row->Key, row).second)
                throw Framework::QuillborneFrameworkException("the Key '" + *row->Key + "' is already present");
        }
        m_DataCache = std::move(cache);
    }

protected:
    // The StringVal of the entry at `index`, or defaultValue when there is none (logged as
    // GetData logs).
    static std::string QueryRowString(int index, std::string_view defaultValue)
    {
        const Row* row = GetData(index);
        return row != nullptr ? row->StringVal() : std::string(defaultValue);
    }

    static inline std::vector<RowRef> newDict;

private:
    std::unordered_map<std::string, RowRef> m_DataCache;
};

}  // namespace Quillborne::App
