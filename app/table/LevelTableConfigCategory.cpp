// The level targets, and the cache of levels by LevelId.
#include "app/table/LevelTableConfigCategory.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Quillborne::App {

using Framework::Log;

int LevelTableConfigCategory::GetTarget(int levelId, int overTarget)
{
    if (auto it = m_DataCache.find(levelId); it != m_DataCache.end()) return it->second->Target;
    // The row count doubles as the number of the last level, which holds when levels run from 1 to
    // n without a gap. With levels 1 to 10, a Target of 5000 at level 10 and an overTarget of 800,
    // level 12 gives 5000 + 800 x 2 = 6600.
    const auto n = static_cast<int>(m_DataCache.size());
    auto last = m_DataCache.find(n);
    if (last == m_DataCache.end()) {
        Log::Error(Framework::Utility::Text::Format(
            "LevelTableConfig has no level {0} (its last, with {0} levels) to extend to level {1}; the target is 0.", n, levelId));
        return 0;
    }
    // In 64 bits the product of two ints and the sum fit; the result is held to the int range.
    const std::int64_t target =
        static_cast<std::int64_t>(last->second->Target) + static_cast<std::int64_t>(overTarget) * (static_cast<std::int64_t>(levelId) - n);
    return static_cast<int>(std::clamp<std::int64_t>(target, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int LevelTableConfigCategory::GetTargetAdd(int levelId)
{
    // Looked up with find, not operator[], which would insert a null row into the shared cache and
    // raise the count GetTarget takes as its last level.
    auto it = m_DataCache.find(levelId);
    return it == m_DataCache.end() ? 1000 : it->second->Target;
}

void LevelTableConfigCategory::BeginInit()
{
    m_DataCache.clear();
    ATableConfigCategory::BeginInit();
}

void LevelTableConfigCategory::EndInit()
{
    // Filled aside and moved in at the end, so a throw on a duplicate leaves the shared cache as
    // BeginInit emptied it, not half filled.
    std::unordered_map<int, RowRef> cache;
    for (const RowRef& row : Rows())
        if (!cache.emplace(row->LevelId, row).second)
            throw Framework::QuillborneFrameworkException("the LevelId " + std::to_string(row->LevelId) + " is already present");
    m_DataCache = std::move(cache);
}

}  // namespace Quillborne::App
