// Optional hooks of objects kept by HeapObjectPool: told when made, taken and given back.
#pragma once

namespace Quillborne::Framework {

class IHeapObjectInterface {
public:
    virtual ~IHeapObjectInterface() = default;

    virtual void OnInit() = 0;
    virtual void OnPop() = 0;
    virtual void OnPush() = 0;
};

}  // namespace Quillborne::Framework
