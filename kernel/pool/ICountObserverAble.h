// Anything whose current count a pool observer can show.
#pragma once

namespace Quillborne::Framework::ObjectPool {

class ICountObserverAble {
public:
    virtual ~ICountObserverAble() = default;

    virtual int CurrentCount() const = 0;
};

}  // namespace Quillborne::Framework::ObjectPool
