// A process-wide stack of reusable lists per element type. Lists travel as std::unique_ptr, so a
// list given back is out of its former user's hands and can never be handed out twice.
// Not thread-safe.
#pragma once

#include <memory>
#include <vector>

namespace Quillborne::Framework::ObjectPool {

template <typename T>
class ListPool {
public:
    using List = std::vector<T>;

    ListPool() = delete;

    // A cached list (empty, its buffer kept) or a new one.
    static std::unique_ptr<List> Spawn()
    {
        if (m_cacheStack.empty()) return std::make_unique<List>();
        std::unique_ptr<List> list = std::move(m_cacheStack.back());
        m_cacheStack.pop_back();
        return list;
    }

    // A null list is ignored.
    static void Recycle(std::unique_ptr<List> list)
    {
        if (list == nullptr) return;
        list->clear();
        m_cacheStack.push_back(std::move(list));
    }

    static int GetCount() { return static_cast<int>(m_cacheStack.size()); }

private:
    static inline std::vector<std::unique_ptr<List>> m_cacheStack;
};

}  // namespace Quillborne::Framework::ObjectPool
