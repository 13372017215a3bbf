// The dictionary companion of the heap object pool.
#include "kernel/pool/HeapObjectPool.h"

namespace Quillborne::Framework {

std::unique_ptr<SODictionary> HeapObjectPool<void>::GetSODict()
{
    return HeapObjectPool<SODictionary>::GetObject();
}

void HeapObjectPool<void>::PutSODict(std::unique_ptr<SODictionary> dict)
{
    if (dict == nullptr) return;
    dict->clear();
    HeapObjectPool<SODictionary>::PutObject(std::move(dict));
}

}  // namespace Quillborne::Framework
