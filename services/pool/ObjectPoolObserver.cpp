// The pool count list.
#include "services/pool/ObjectPoolObserver.h"

#include "kernel/log/Log.h"

#include <utility>

namespace Quillborne::Framework::ObjectPool {

// Records pools in three parallel lists and refreshes their counts on request. Counts are
// snapshots, taken here and again by UpdateState.
void ObjectPoolObserver::AddObserverObject(std::string name, ICountObserverAble* obj)
{
    // A null entry would fail every later UpdateState.
    if (obj == nullptr) {
        Log::Error("ObjectPoolObserver cannot observe a missing pool '{0}'.", name);
        return;
    }
    m_PoolTypeArray.push_back(std::move(name));
    m_ObserverObjectList.push_back(obj);
    m_PoolCount.push_back(obj->CurrentCount());
}

void ObjectPoolObserver::UpdateState()
{
    // Indexing m_PoolCount by the pool list's size holds only while both lists grow together, as
    // they do in AddObserverObject.
    for (std::size_t i = 0; i < m_ObserverObjectList.size(); ++i) m_PoolCount[i] = m_ObserverObjectList[i]->CurrentCount();
}

}  // namespace Quillborne::Framework::ObjectPool
