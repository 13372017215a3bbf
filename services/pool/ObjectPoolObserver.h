// A scene component that lists pools by name with their current counts, for the inspector.
#pragma once

#include "kernel/pool/ICountObserverAble.h"
#include "platform/engine/Component.h"

#include <string>
#include <vector>

namespace Quillborne::Framework::ObjectPool {

// The three lists run in step: entry i of each belongs to the same pool. Observed pools are
// not owned and must outlive the observer (pools are process-wide).
class ObjectPoolObserver : public Engine::Component {
public:
    // Appends the name, the pool and its current count. A null pool is logged and not added.
    void AddObserverObject(std::string name, ICountObserverAble* obj);
    // Every count becomes the observed pool's CurrentCount.
    void UpdateState();

    const std::vector<std::string>& PoolTypeArray() const { return m_PoolTypeArray; }
    const std::vector<int>& PoolCount() const { return m_PoolCount; }
    const std::vector<ICountObserverAble*>& ObserverObjectList() const { return m_ObserverObjectList; }

private:
    std::vector<std::string> m_PoolTypeArray;
    std::vector<int> m_PoolCount;
    std::vector<ICountObserverAble*> m_ObserverObjectList;
};

}  // namespace Quillborne::Framework::ObjectPool
