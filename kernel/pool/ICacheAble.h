// The contract of objects the object pool keeps: a reset for reuse and a flag the pool sets while
// the object lies in its cache.
#pragma once

namespace Quillborne::Framework::ObjectPool {

class ICacheAble {
public:
    virtual ~ICacheAble() = default;

    virtual void OnCacheReset() = 0;
    virtual bool CacheFlag() const = 0;
    virtual void CacheFlag(bool cached) = 0;
};

}  // namespace Quillborne::Framework::ObjectPool
