// A recyclable object of the reference pool; Clear() puts it back into its empty state.
#pragma once

#include <atomic>

namespace Quillborne::Framework {

class ReferenceCollection;

class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;

protected:
    IReference() = default;
    // A copy is a new object: it belongs to no pool queue.
    IReference(const IReference&) {}
    IReference& operator=(const IReference&) { return *this; }

private:
    friend class ReferencePool;
    friend class ReferenceCollection;
    ReferenceCollection* m_Collection = nullptr;  // the queue of this object's concrete class
    std::atomic<bool> m_InPool{false};            // free: in a queue of its collection
};

}  // namespace Quillborne::Framework
