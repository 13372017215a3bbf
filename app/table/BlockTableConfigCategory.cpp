// The blocks of a theme, from the cache of blocks in line order.
#include "app/table/BlockTableConfigCategory.h"

namespace Quillborne::App {

std::vector<int> BlockTableConfigCategory::GetBlocksByThemeId(int id)
{
    std::vector<int> ids;
    for (const RowRef& row : m_DataCache)
        if (row->BlockTheme == id) ids.push_back(row->Id());
    return ids;
}

void BlockTableConfigCategory::BeginInit()
{
    m_DataCache.clear();
    ATableConfigCategory::BeginInit();
}

// The loader has refused a duplicate Id already: every row goes in, in line order.
void BlockTableConfigCategory::EndInit() { m_DataCache = Rows(); }

}  // namespace Quillborne::App
