// The category of one table: the rows of one row type by id, in read order. ATableConfigCategory<>
// is the untyped base the loader holds; ATableConfigCategory<T> reads a table of T rows.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "platform/reflect/TypeName.h"
#include "services/json/JsonHelper.h"
#include "services/tables/ITableConfig.h"
#include "services/tables/TablePathConfig.h"
#include "services/tables/TableText.h"
#include "services/tables/TableType.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Quillborne::Framework::TableConfig {

template <typename T = void>
class ATableConfigCategory;

using RowPtr = std::shared_ptr<const ITableConfig>;

template <>
class ATableConfigCategory<void> {
public:
    virtual ~ATableConfigCategory() = default;

    virtual TableType ConfigType() const = 0;
    // The table's name: the row type's simple name ("LevelTableConfig").
    virtual const std::string& ConfigTypeName() const = 0;
    virtual const std::string& ConfigTypeFullName() const = 0;
    // The first row in read order; none when the table has no rows (or was never read).
    virtual RowPtr GetOne() const = 0;
    virtual std::vector<RowPtr> GetAll() const = 0;
    virtual RowPtr TryGet(int id) const = 0;

    virtual void BeginInit() {}
    virtual void EndInit() {}
    virtual void FinallyFun() {}
};

// How a read treats a line it cannot use: stop there (rows before it stay) or log and go on.
enum class BadLinePolicy { Stop, LogAndSkip };

template <typename T>
class ATableConfigCategory : public ATableConfigCategory<void> {
    static_assert(std::is_base_of_v<ITableConfig, T>, "a table row implements ITableConfig");

public:
    using Row = T;

    TableType ConfigType() const final { return typeid(T); }
    const std::string& ConfigTypeName() const override
    {
        static const std::string name(Engine::Reflect::ShortName<T>());
        return name;
    }
    const std::string& ConfigTypeFullName() const override { return Engine::Reflect::FullName<T>(); }

    RowPtr GetOne() const override { return m_rows.empty() ? nullptr : m_rows.front(); }
    std::vector<RowPtr> GetAll() const override { return {m_rows.begin(), m_rows.end()}; }
    RowPtr TryGet(int id) const override { return TryGetRow(id); }

    // Reads the table named after T from the texts of the load in progress.
    void BeginInit() override { ReadTable(ConfigTypeName(), BadLinePolicy::Stop); }

    // ---- Typed access ----
    std::shared_ptr<const T> TryGetRow(int id) const
    {
        if (!m_byId.empty()) {
            const auto at = static_cast<std::uint64_t>(static_cast<std::int64_t>(id) - m_firstId);
            return at < m_byId.size() ? m_byId[at] : nullptr;
        }
        auto it = m_index.find(id);
        return it == m_index.end() ? nullptr : m_rows[it->second];
    }
    const std::vector<std::shared_ptr<const T>>& Rows() const { return m_rows; }
    std::size_t Count() const { return m_rows.size(); }
    // Whether the table has been read at least once.
    bool IsRead() const { return m_read; }

protected:
    // Replaces every row by those of the named text. An absent text reads as an empty table.
    void ReadTable(const std::string& tableName, BadLinePolicy policy)
    {
        m_rows.clear();
        m_index.clear();
        m_byId.clear();
        m_read = true;
        const std::string* text = TableText::GetText(tableName);
        if (text == nullptr) {
            Log::Write(LogLevel::Warning, "Table text '" + tableName + "' is not in the loaded texts; the table is empty.");
            return;
        }
        ReadRows(TableText::DecodeBody(*text, TablePathConfig::S_IsEncryptConfigJson()), policy);
    }

    void ReadRows(const std::string& plain, BadLinePolicy policy)
    {
        try {
            TableText::ForEachLine(plain, [&](std::string_view line, std::string_view trimmed) {
                try {
                    AddRow(trimmed);
                } catch (const TableLineError&) {
                    throw;
                } catch (const std::exception& e) {
                    TableLineError error{std::string(line), e.what()};
                    if (policy == BadLinePolicy::Stop) throw error;
                    Log::Error(std::string(error.what()) + " (" + error.Cause() + ")");
                }
            });
        } catch (...) {
            // The rows read before the stop stay, and are found like any others.
            IndexById();
            throw;
        }
        IndexById();
    }

private:
    void AddRow(std::string_view line)
    {
        std::optional<T> parsed = JsonHelper::FromJson<T>(line);
        if (!parsed) throw QuillborneFrameworkException("the line holds no row");
        auto row = std::make_shared<T>(std::move(*parsed));
        row->Reset();
        const int id = row->Id();
        if (m_index.contains(id)) throw QuillborneFrameworkException("the id " + std::to_string(id) + " is already present");
        m_index.emplace(id, m_rows.size());
        m_rows.push_back(std::move(row));
    }

    std::vector<std::shared_ptr<const T>> m_rows;
    // Most tables number their rows in one run with few gaps: then a lookup is one step into
    // m_byId (row of id m_firstId + i at i, null in a gap). Ids spread wider than two slots a
    // row leave it empty, and lookups go through m_index.
    void IndexById()
    {
        m_byId.clear();
        if (m_rows.empty()) return;
        std::int64_t first = m_rows.front()->Id(), last = first;
        for (const auto& row : m_rows) {
            first = std::min<std::int64_t>(first, row->Id());
            last = std::max<std::int64_t>(last, row->Id());
        }
        const auto span = static_cast<std::uint64_t>(last - first) + 1;
        if (span > 2 * static_cast<std::uint64_t>(m_rows.size()) + 64) return;
        m_firstId = first;
        m_byId.resize(static_cast<std::size_t>(span));
        for (const auto& row : m_rows) m_byId[static_cast<std::size_t>(row->Id() - first)] = row;
    }

    std::unordered_map<int, std::size_t> m_index;
    std::vector<std::shared_ptr<const T>> m_byId;
    std::int64_t m_firstId = 0;
    bool m_read = false;
};

}  // namespace Quillborne::Framework::TableConfig
