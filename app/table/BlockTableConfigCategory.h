// The block table, and its cache of rows in the table's line order for the theme lookup. The
// cache is one for the whole run; each read of the table starts it afresh.
#pragma once

#include "app/table/BlockTableConfig.h"
#include "services/tables/ATableConfigCategory.h"

#include <memory>
#include <vector>

namespace Quillborne::App {

class BlockTableConfigCategory final : public Framework::TableConfig::ATableConfigCategory<BlockTableConfig> {
public:
    using RowRef = std::shared_ptr<const BlockTableConfig>;

    // A new list of the Id of every row whose BlockTheme is id, in the table's line order;
    // empty when none matches or the table is not read.
    static std::vector<int> GetBlocksByThemeId(int id);

    static const std::vector<RowRef>& DataCache() { return m_DataCache; }

    // Empties the cache before the rows are read.
    void BeginInit() override;
    void EndInit() override;

private:
    static inline std::vector<RowRef> m_DataCache;
};

}  // namespace Quillborne::App
