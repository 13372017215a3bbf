// The level table, and its cache of rows by LevelId for the target lookups. The cache is one
// for the whole run; each read of the table starts it afresh.
#pragma once

#include "app/table/LevelTableConfig.h"
#include "services/tables/ATableConfigCategory.h"

#include <memory>
#include <unordered_map>

namespace Quillborne::App {

class LevelTableConfigCategory final : public Framework::TableConfig::ATableConfigCategory<LevelTableConfig> {
public:
    using RowRef = std::shared_ptr<const LevelTableConfig>;

    // The Target of level levelId. A level beyond the table extends the last one: with n rows
    // and T the Target of level n, T + overTarget x (levelId - n), held to the int range.
    // Without a level n (an empty or unread table, a gap at the end) it logs and gives 0.
    static int GetTarget(int levelId, int overTarget);
    // The Target of level levelId, or 1000 when the table has no such level.
    static int GetTargetAdd(int levelId);

    static const std::unordered_map<int, RowRef>& DataCache() { return m_DataCache; }

    // Empties the cache before the rows are read, so a later read never finds rows of an
    // earlier one.
    void BeginInit() override;
    // Fills the cache by LevelId; a duplicate LevelId ends the table's read as a duplicate id
    // does, and leaves the cache empty.
    void EndInit() override;

private:
    static inline std::unordered_map<int, RowRef> m_DataCache;
};

}  // namespace Quillborne::App
